#pragma once

#include <QString>
#include <cstdint>

// The failure of a save whose target is a device, a pipe or a socket: a
// rename would put a plain file in its place (`/dev/null` among them).
constexpr int kNotARegularFile = -1;

// Writes `count` bytes as the new content of `path`: into a temporary file
// beside it, then renamed over it, so a failed save leaves any existing file
// untouched. Only a regular file (or none) is replaced. False when anything
// short of the whole content was written; `systemError`, when given, then
// holds the system's error code of the step that failed (0 where the system
// gives none), or kNotARegularFile.
bool saveAtomically(const QString& path, const uint8_t* bytes, int count, int* systemError = nullptr);

// The file a save of `path` writes: a symbolic link followed to the file it
// names, which need not exist yet.
QString saveTarget(const QString& path);

// Whether a save of `path` can be made, found out before anything is read
// for it (a dump read and then not saved is lost): 0, or the failure as
// saveAtomically would give it. The target is what a link leads to. One
// that does not exist yet is made under its own name and removed at once, so
// the folder's filesystem decides whether it takes the name (FAT takes no
// ':') and a new file at all; an existing one must be a writable regular
// file beside which a new file can be made.
int saveTrial(const QString& path);

// The line that says why a save failed, before the run's "Save file error.":
// the file and the system's reason; empty when there is no reason to give.
QString saveFailureLine(const QString& path, int systemError);

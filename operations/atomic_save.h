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

// The line that says why a save failed, before the run's "Save file error.":
// the file and the system's reason; empty when there is no reason to give.
QString saveFailureLine(const QString& path, int systemError);

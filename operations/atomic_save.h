#pragma once

#include <QString>
#include <cstdint>

// Writes `count` bytes as the new content of `path`: into a temporary file
// beside it, then renamed over it, so a failed save leaves any existing file
// untouched. False when anything short of the whole content was written.
bool saveAtomically(const QString& path, const uint8_t* bytes, int count);

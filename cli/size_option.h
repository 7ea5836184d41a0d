#pragma once

#include <QString>

// A size as the command line gives it: a number of bytes, or a number with
// the suffix K (1024) or M (1024 * 1024); "KB", "KiB", "MB", "MiB" and lower
// case are taken too. False for anything else, a negative value or one
// beyond 1 GiB.
bool parseSizeOption(const QString& text, int* bytes);

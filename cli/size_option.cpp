#include "cli/size_option.h"

namespace {

constexpr qulonglong kLargest = 1024ULL * 1024 * 1024;

// Scale of a unit suffix (case ignored); 0 for no known unit.
qulonglong unitScale(const QString& unit) {
  const QString lower = unit.toLower();
  // "128B", "256B": the window's names of the small RAM sizes.
  if (lower.isEmpty() || lower == QLatin1String("b")) return 1;
  for (const char* k : {"k", "kb", "kib"})
    if (lower == QLatin1String(k)) return 1024;
  for (const char* m : {"m", "mb", "mib"})
    if (lower == QLatin1String(m)) return 1024 * 1024;
  return 0;
}

}  // namespace

// Read by hand rather than with a regular expression: compiling one costs
// more than the rest of the command line's parsing, at every start.
bool parseSizeOption(const QString& text, int* bytes) {
  const QString trimmed = text.trimmed();
  int digits = 0;
  qulonglong number = 0;
  while (digits < trimmed.size() && trimmed[digits] >= QLatin1Char('0') && trimmed[digits] <= QLatin1Char('9')) {
    number = number * 10 + static_cast<qulonglong>(trimmed[digits].unicode() - '0');
    if (number > kLargest) return false;
    ++digits;
  }
  if (digits == 0) return false;
  const qulonglong scale = unitScale(trimmed.mid(digits).trimmed());
  if (scale == 0 || number > kLargest / scale) return false;
  *bytes = static_cast<int>(number * scale);
  return true;
}

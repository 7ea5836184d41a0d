#include "cli/size_option.h"

#include <QRegularExpression>

bool parseSizeOption(const QString& text, int* bytes) {
  static const QRegularExpression form(QStringLiteral("^\\s*(\\d+)\\s*(k|kb|kib|m|mb|mib)?\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = form.match(text);
  if (!match.hasMatch()) return false;
  bool ok = false;
  const qulonglong number = match.captured(1).toULongLong(&ok);
  if (!ok) return false;
  const QString unit = match.captured(2).toLower();
  const qulonglong scale = unit.isEmpty() ? 1 : unit.startsWith('k') ? 1024 : 1024 * 1024;
  constexpr qulonglong kLargest = 1024ULL * 1024 * 1024;
  if (number > kLargest / scale) return false;
  *bytes = static_cast<int>(number * scale);
  return true;
}

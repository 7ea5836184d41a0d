#include "cli/pass_comparison.h"

#include <QStringList>
#include <algorithm>

std::vector<qint64> differingOffsets(const QByteArray& first, const QByteArray& other) {
  std::vector<qint64> offsets;
  const qint64 common = std::min(first.size(), other.size());
  for (qint64 i = 0; i < common; ++i)
    if (first.at(i) != other.at(i)) offsets.push_back(i);
  const qint64 longest = std::max(first.size(), other.size());
  for (qint64 i = common; i < longest; ++i) offsets.push_back(i);
  return offsets;
}

QString offsetList(const std::vector<qint64>& offsets, int named) {
  QStringList names;
  for (size_t i = 0; i < offsets.size() && i < static_cast<size_t>(named); ++i)
    names << QStringLiteral("0x%1").arg(offsets[i], 0, 16);
  if (offsets.size() > static_cast<size_t>(named)) names << QStringLiteral("...");
  return names.join(QStringLiteral(", "));
}

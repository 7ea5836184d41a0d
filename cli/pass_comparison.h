#pragma once

// Comparing the images of a dump made in several passes.

#include <QByteArray>
#include <QString>
#include <vector>

// Offsets at which `other` differs from `first`, ascending. Where one image
// is longer, every offset past the shorter one's end counts as differing.
std::vector<qint64> differingOffsets(const QByteArray& first, const QByteArray& other);

// "0x10, 0x2f, ..." naming at most `named` offsets, "..." after them when
// there are more.
QString offsetList(const std::vector<qint64>& offsets, int named);

#pragma once

// A long data-driven test split over several CTest entries that run side by
// side: with HOLVIN_TEST_SHARD="k/n" in the environment, a test function that
// asks rowInThisShard() at the start of each data row runs every n-th row
// (the k-th, counting from 0, over all such functions in order) and skips the
// others; without it, every row runs.

#include <QByteArray>
#include <QList>
#include <cstdlib>

inline bool rowInThisShard() {
  static int row = 0;
  static const QList<QByteArray> shard = QByteArray(std::getenv("HOLVIN_TEST_SHARD")).split('/');
  const int index = row++;
  if (shard.size() != 2) return true;
  bool ok1 = false, ok2 = false;
  const int k = shard[0].toInt(&ok1), n = shard[1].toInt(&ok2);
  if (!ok1 || !ok2 || n <= 0) return true;
  return index % n == k;
}

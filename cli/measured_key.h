#pragma once

// The identification key measured in a run, offered for the game table when
// the run's dump was verified: one line of data/measured-keys.tsv (the list
// entry's title, a tab, the key) that tools/gamedb reads.

#include <QString>
#include <cstdint>

struct ListedCartridge;

struct MeasuredKeyOffer {
  QString line;  // the line for data/measured-keys.tsv; empty when none is offered
  QString note;  // what the run reports about it
};

// `key` as measured at $E000 (0: none measured), `entry` the verified list
// entry. A line is offered when the game table has a row with the entry's
// title that does not yet carry this key.
MeasuredKeyOffer offerMeasuredKey(uint32_t key, const ListedCartridge& entry);

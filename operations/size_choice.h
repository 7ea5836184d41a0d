#pragma once

#include <cstdint>

// The sizes a user can choose for PRG, CHR and battery RAM: the lists of
// the settings panel, and the bounds the command line and the worker check
// against. The one place where these sizes are defined.

// One row of a size list of the settings panel: the item's index in its
// list, the size in bytes and the item's text (shown untranslated).
struct SizeChoice {
  int32_t id;
  int32_t bytes;
  char label[16];
};

constexpr int kPrgSizeRows = 11;
constexpr int kChrSizeRows = 11;
constexpr int kRamSizeRows = 7;

extern const SizeChoice prgSizeTable[kPrgSizeRows];
extern const SizeChoice chrSizeTable[kChrSizeRows];
extern const SizeChoice ramSizeTable[kRamSizeRows];

// The smallest battery RAM a board keeps (the row after "NONE"), and the
// largest PRG and CHR a cartridge of the list holds.
int32_t smallestRamSize();
int32_t largestPrgSize();
int32_t largestChrSize();

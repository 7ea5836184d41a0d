#pragma once

#include <cstdint>

// One row of a size list of the settings panel: the item's index in its
// list, the size in bytes and the item's text (shown untranslated).
struct SizeChoice {
  int32_t id;
  int32_t bytes;
  char label[16];
};

constexpr int kPrgSizeRows = 8;
constexpr int kChrSizeRows = 9;
constexpr int kRamSizeRows = 4;

extern const SizeChoice prgSizeTable[kPrgSizeRows];
extern const SizeChoice chrSizeTable[kChrSizeRows];
extern const SizeChoice ramSizeTable[kRamSizeRows];

#pragma once

// The built-in database of known cartridges, looked up by the CRC-32 of the
// 8 KiB bank a cartridge shows at CPU $E000-$FFFF.

#include <cstddef>
#include <cstdint>

struct GameRecord {
  const char* title;      // UTF-8
  const char* year;
  const char* publisher;  // ">" when unknown
  const char* altTitle;   // "" when none
  const char* board;
  int32_t mirroring;      // 0 by mapper, 1 horizontal, 2 vertical, 4 four-screen
  uint32_t prgCrc;
  uint32_t prgSize;
  uint32_t chrCrc;
  uint32_t chrSize;
  uint32_t keyCrc;        // 0: key not known, never matches
  int32_t mapperNumber;
};

constexpr int kGameRecordCount = 4307;
extern const GameRecord gameDatabase[kGameRecordCount];

// Standard CRC-32 (IEEE 802.3).
uint32_t crc32(const uint8_t* bytes, size_t length);
// Returns the mapper number of the first record whose key is the CRC-32 of
// the 8192-byte bank and copies the record; -1 (record untouched) when none.
int findGameRecord(const uint8_t* bank, GameRecord* record);

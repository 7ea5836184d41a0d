#include "operations/game_database/game_database.h"

#include <libdeflate.h>

uint32_t crc32(const uint8_t* bytes, size_t length) {
  if (bytes == nullptr) return 0;
  return libdeflate_crc32(0, bytes, length);
}

int findGameRecord(const uint8_t* bank, GameRecord* record) {
  if (bank == nullptr || record == nullptr) return -1;
  const uint32_t key = crc32(bank, 8192);
  // A record whose key is 0 has never been measured from a cartridge; it must
  // not identify anything, so a bank whose CRC-32 happens to be 0 finds nothing.
  if (key == 0) return -1;
  for (int i = 0; i < kGameRecordCount; ++i) {
    if (gameDatabase[i].keyCrc == key) {
      *record = gameDatabase[i];
      return record->mapperNumber;
    }
  }
  return -1;
}

#include "device/sector_crc.h"

#include <array>

#include "device/mailbox_transport.h"

namespace {

// kTables[k][b]: the CRC of byte b followed by k zero bytes, so that eight
// bytes are folded in with eight lookups and no dependency between them.
using Tables = std::array<std::array<uint16_t, 256>, 8>;

constexpr Tables makeTables() {
  Tables tables{};
  for (int byte = 0; byte < 256; ++byte) {
    uint16_t crc = static_cast<uint16_t>(byte << 8);
    for (int bit = 0; bit < 8; ++bit)
      crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    tables[0][byte] = crc;
  }
  for (int k = 1; k < 8; ++k)
    for (int byte = 0; byte < 256; ++byte) {
      const uint16_t previous = tables[k - 1][byte];
      tables[k][byte] = static_cast<uint16_t>((previous << 8) ^ tables[0][previous >> 8]);
    }
  return tables;
}

constexpr Tables kTables = makeTables();

}  // namespace

uint16_t crc16Xmodem(const uint8_t* data, size_t length) {
  uint16_t crc = 0;
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    const uint8_t* d = data + i;
    crc = static_cast<uint16_t>(kTables[7][(crc >> 8) ^ d[0]] ^ kTables[6][(crc & 0xFF) ^ d[1]] ^
                                kTables[5][d[2]] ^ kTables[4][d[3]] ^ kTables[3][d[4]] ^ kTables[2][d[5]] ^
                                kTables[1][d[6]] ^ kTables[0][d[7]]);
  }
  for (; i < length; ++i)
    crc = static_cast<uint16_t>((crc << 8) ^ kTables[0][((crc >> 8) ^ data[i]) & 0xFF]);
  return crc;
}

// The CRC covers the marker and the parameters, everything but itself.
uint16_t sectorCrc(const uint8_t* sector) { return crc16Xmodem(sector, kSectorSize - 2); }

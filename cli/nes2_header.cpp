#include "cli/nes2_header.h"

#include <cstring>

#include "operations/ines_header.h"

namespace {

// NES 2.0 gives a RAM size as a shift count: 64 << count bytes; 0 for none.
uint8_t shiftCount(int bytes) {
  if (bytes <= 0) return 0;
  uint8_t count = 1;
  while (count < 15 && (64 << count) < bytes) ++count;
  return count;
}

}  // namespace

bool nes2StatesRamSize(int bytes) { return (64 << shiftCount(bytes)) == bytes; }

void writeNes2Header(uint8_t header[16], int prgSize, int chrSize, int mapperNumber, int batteryRamSize) {
  // Byte 6: vertical mirroring (bit 0), battery (bit 1), four-screen (bit 3).
  const uint8_t kept = header[6] & 0x0B;
  writeInesHeader(header, prgSize, chrSize, mapperNumber, 0);
  header[6] |= kept;
  const int prgUnits = prgSize / 16384;
  const int chrUnits = chrSize / 8192;
  header[4] = static_cast<uint8_t>(prgUnits & 0xFF);
  header[5] = static_cast<uint8_t>(chrUnits & 0xFF);
  if (batteryRamSize > 0) header[6] |= 0x02;
  header[7] = static_cast<uint8_t>((header[7] & 0xF0) | 0x08);
  header[8] = static_cast<uint8_t>((mapperNumber >> 8) & 0x0F);
  header[9] = static_cast<uint8_t>(((chrUnits >> 8) & 0x0F) << 4 | ((prgUnits >> 8) & 0x0F));
  // A Namco 163 save in the chip's own 128 bytes is no PRG RAM: such a
  // cartridge is marked by the battery bit with no battery RAM stated.
  const bool chipRamSave = mapperNumber == 19 && batteryRamSize == 128;
  header[10] = static_cast<uint8_t>(chipRamSave ? 0 : shiftCount(batteryRamSize) << 4);
  const int chrRam = chrSize > 0 ? 0 : mapperNumber == 30 ? 32768 : 8192;
  header[11] = shiftCount(chrRam);
  std::memset(header + 12, 0, 4);
}

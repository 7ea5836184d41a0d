#include "operations/ines_header.h"

#include <cstring>

void writeInesHeader(uint8_t header[16], int prgSize, int chrSize, int mapperNumber, int mirroring) {
  std::memset(header, 0, 16);
  header[0] = 'N';
  header[1] = 'E';
  header[2] = 'S';
  header[3] = 0x1A;
  const int prgUnits = prgSize / 16384;
  const int chrUnits = chrSize / 8192;
  header[4] = static_cast<uint8_t>(prgUnits & 0xFF);
  header[5] = static_cast<uint8_t>(chrUnits & 0xFF);
  const unsigned mapper = static_cast<unsigned>(mapperNumber) & 0xFF;
  uint8_t flags6 = static_cast<uint8_t>((mapper & 0x0F) << 4);
  if (mirroring == 2) flags6 |= 0x01;  // vertical
  if (mirroring == 4) flags6 |= 0x08;  // four-screen
  header[6] = flags6;
  header[7] = static_cast<uint8_t>(mapper & 0xF0);
  if (prgUnits > 0xFF || chrUnits > 0xFF) {
    // NES 2.0: the high nibbles of the unit counts in byte 9; the board's
    // CHR RAM (none known but the common 8 KiB) in byte 11.
    header[7] = static_cast<uint8_t>(header[7] | 0x08);
    header[9] = static_cast<uint8_t>(((chrUnits >> 8) & 0x0F) << 4 | ((prgUnits >> 8) & 0x0F));
    if (chrSize == 0) header[11] = 0x07;
  }
}

bool inesHeaderHolds(int prgSize, int chrSize) {
  return prgSize >= 0 && chrSize >= 0 && prgSize / 16384 <= kLargestNes2Units && chrSize / 8192 <= kLargestNes2Units;
}

int inesPrgSize(const uint8_t header[16]) { return header[4] * 16384; }
int inesChrSize(const uint8_t header[16]) { return header[5] * 8192; }

bool inesHasSignature(const uint8_t header[16]) {
  return header[0] == 'N' && header[1] == 'E' && header[2] == 'S' && header[3] == 0x1A;
}

bool inesHasTrainer(const uint8_t header[16]) { return inesHasSignature(header) && (header[6] & 0x04) != 0; }

bool inesBeyondBytesFourAndFive(const uint8_t header[16]) {
  const bool nes2 = (header[7] & 0x0C) == 0x08;
  return inesHasSignature(header) && nes2 && ((header[8] & 0x0F) != 0 || header[9] != 0);
}

void markInesBattery(uint8_t header[16]) { header[6] = static_cast<uint8_t>(header[6] | 0x02); }

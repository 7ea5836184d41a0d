#pragma once

// Synthetic cartridge images whose bytes tell where they come from: each
// 1 KiB unit of PRG or CHR begins with its unit number (low byte, then high
// byte, then a tag 'P' or 'C'), and the other bytes mix the unit number and
// the offset, so a window that shows the wrong bank or a shifted offset
// never reads like the expected one.

#include <cstdint>
#include <string>
#include <vector>

#include "sim/boards/ines_image.h"

namespace sim::testing {

inline uint8_t patternByte(char tag, size_t offset) {
  const size_t unit = offset >> 10;
  switch (offset & 0x3FF) {
    case 0: return uint8_t(unit);
    case 1: return uint8_t(unit >> 8);
    case 2: return uint8_t(tag);
    default: return uint8_t(offset * 7 + unit * 13 + uint8_t(tag));
  }
}

inline std::vector<uint8_t> pattern(char tag, size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = patternByte(tag, i);
  return bytes;
}

inline InesImage syntheticImage(unsigned mapper, size_t prgKiB, size_t chrKiB, bool battery = false) {
  InesImage image;
  image.mapper = mapper;
  image.prg = pattern('P', prgKiB * 1024);
  image.chr = pattern('C', chrKiB * 1024);
  image.battery = battery;
  return image;
}

// The same image as a .nes file's bytes.
inline std::vector<uint8_t> inesFile(const InesImage& image) {
  std::vector<uint8_t> bytes = {'N', 'E', 'S', 0x1A, uint8_t(image.prg.size() / 16384),
                                uint8_t(image.chr.size() / 8192),
                                uint8_t((image.mapper & 0x0F) << 4 | (image.battery ? 0x02 : 0)),
                                uint8_t(image.mapper & 0xF0), 0, 0, 0, 0, 0, 0, 0, 0};
  bytes.insert(bytes.end(), image.prg.begin(), image.prg.end());
  bytes.insert(bytes.end(), image.chr.begin(), image.chr.end());
  return bytes;
}

}  // namespace sim::testing

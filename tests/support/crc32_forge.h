#pragma once

// Byte runs with a chosen CRC-32 (zlib's, the one the game database uses as
// its key): the last four bytes of the run are chosen so that the CRC-32 of
// the whole run comes out as wanted. Lets a test build the 8 KiB bank at
// $E000 of a known cartridge without the cartridge's real contents, e.g.
//
//   std::vector<uint8_t> bank = test_support::bankWithCrc32(0xD79B6C3Du);
//   // a cartridge image whose last 8 KiB of PRG is `bank` shows it at $E000
//
// CMake: target_link_libraries(<test> PRIVATE holvin_test_support).

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace test_support {

// Rewrites bytes[length - 4 .. length) so that the CRC-32 of bytes[0 .. length)
// is `crc`. The other bytes are left alone. Needs length >= 4.
inline void forceCrc32(uint8_t* bytes, size_t length, uint32_t crc) {
  if (length < 4) return;
  const z_crc_t* table = get_crc_table();
  // Each step of the (reflected) CRC register is reg' = (reg >> 8) ^ table[i],
  // so the top byte of reg' names the table entry i alone. Walking back four
  // steps from the wanted final register gives the four entries to use.
  uint32_t reg = crc ^ 0xFFFFFFFFu;
  uint8_t entry[4] = {};
  for (int k = 3; k >= 0; --k) {
    unsigned i = 0;
    while ((table[i] >> 24) != (reg >> 24)) ++i;
    entry[k] = static_cast<uint8_t>(i);
    reg = (reg ^ static_cast<uint32_t>(table[i])) << 8;
  }
  // Walking forward from the register after the first length - 4 bytes, each
  // appended byte is chosen so that the step uses the entry found above;
  // after four steps nothing of the earlier register is left.
  uint32_t state = static_cast<uint32_t>(crc32_z(0UL, bytes, length - 4)) ^ 0xFFFFFFFFu;
  for (int k = 0; k < 4; ++k) {
    bytes[length - 4 + static_cast<size_t>(k)] = static_cast<uint8_t>((state ^ entry[k]) & 0xFFu);
    state = (state >> 8) ^ static_cast<uint32_t>(table[entry[k]]);
  }
}

// A bank of `size` bytes (8 KiB by default) filled with `fill` whose CRC-32 is `crc`.
inline std::vector<uint8_t> bankWithCrc32(uint32_t crc, size_t size = 8192, uint8_t fill = 0x00) {
  std::vector<uint8_t> bank(size, fill);
  forceCrc32(bank.data(), bank.size(), crc);
  return bank;
}

}  // namespace test_support

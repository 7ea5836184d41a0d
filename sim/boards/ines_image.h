#pragma once

// An iNES (.nes) cartridge image as the virtual reader loads it: the 16-byte
// header (iNES 1.0, with the NES 2.0 mapper and size extensions), an optional
// 512-byte trainer, PRG ROM and CHR ROM.

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

enum class Mirroring { Horizontal, Vertical, FourScreen };

struct InesImage {
  unsigned mapper = 0;
  unsigned submapper = 0;    // NES 2.0 byte 8 bits 4-7; 0 in an iNES 1.0 header
  std::vector<uint8_t> prg;
  std::vector<uint8_t> chr;  // empty: the board has CHR RAM
  Mirroring mirroring = Mirroring::Horizontal;
  bool battery = false;      // battery-backed PRG RAM (header byte 6 bit 1)
  bool nes2 = false;         // a NES 2.0 header: sizes of 0 mean none, not unknown
  size_t batteryRamSize = 0; // NES 2.0 byte 10 bits 4-7 (n: 64 << n bytes); 0 when not stated
  std::vector<uint8_t> trainer;
};

// Parses an image held in memory. On failure returns false and sets error to
// one line saying what is wrong ("not an iNES image: ...").
bool parseInesImage(const std::vector<uint8_t>& bytes, InesImage& image, std::string& error);

// Reads and parses the file at path; the error names the file.
bool loadInesImage(const std::string& path, InesImage& image, std::string& error);

}  // namespace sim

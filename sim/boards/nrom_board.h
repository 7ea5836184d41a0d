#pragma once

// NROM (mapper 0): 16 or 32 KiB PRG ROM at $8000 (16 KiB mirrored at $C000),
// 8 KiB CHR ROM or RAM, no registers.

#include "sim/boards/rom_board.h"

namespace sim {

class NromBoard : public RomBoard {
 public:
  NromBoard(const InesImage& image, size_t prgRamSize) : RomBoard(image, 8192, prgRamSize) {}
  std::string name() const override { return "NROM"; }
  void powerOn() override {}

 protected:
  size_t prgOffset(uint16_t address) const override { return (address - 0x8000u) % prgSize(); }
  size_t chrOffset(uint16_t address) const override { return address; }
  void writeRegister(uint16_t, uint8_t) override {}
};

}  // namespace sim

#pragma once

// BxROM with PRG RAM (mapper 241: TXC and Henggedianzi boards, and many
// Chinese mapper conversions). A latch loaded by any CPU write to
// $8000-$FFFF selects the 32 KiB PRG bank at $8000 (all eight bits; bank
// numbers wrap at the chip size). 8 KiB PRG RAM at $6000-$7FFF, always
// enabled, battery-backed when the image says so; 8 KiB unbanked CHR RAM.
// No bus conflicts: the cartridges this number stands for are mostly
// conversions that write whatever value they like. Power-on: latch 0.
// Largest: 1 MiB PRG (32 banks).

#include "sim/boards/rom_board.h"

namespace sim {

class BxromWramBoard : public RomBoard {
 public:
  explicit BxromWramBoard(const InesImage& image) : RomBoard(image, 8192, 8192) {}
  std::string name() const override { return "BxROM with PRG RAM"; }
  void powerOn() override { latch_ = 0; }

 protected:
  void writeRegister(uint16_t, uint8_t value) override { latch_ = value; }
  size_t prgOffset(uint16_t address) const override { return bankOffset(prgSize(), 0x8000, latch_, address); }
  size_t chrOffset(uint16_t address) const override { return address; }

 private:
  uint8_t latch_ = 0;
};

}  // namespace sim

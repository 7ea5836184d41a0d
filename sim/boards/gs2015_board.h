#pragma once

// RCM GS-2015 / Bonza (mapper 216). An address latch: any CPU write to
// $8000-$FFFF keeps address bits 0-3, not the value.
//  A0     the 32 KiB PRG bank at $8000
//  A1-A3  the 8 KiB CHR bank
// The games' card-reader check at $5000 (reads answer 0 in emulators) is
// not modelled. No PRG RAM; 8 KiB CHR RAM on the one board without CHR ROM.
// Power-on: the latch is cleared. Largest: 64 KiB PRG, 64 KiB CHR.

#include "sim/boards/rom_board.h"

namespace sim {

class Gs2015Board : public RomBoard {
 public:
  explicit Gs2015Board(const InesImage& image) : RomBoard(image, 8192, 0) {}
  std::string name() const override { return "GS-2015"; }
  void powerOn() override { latch_ = 0; }

 protected:
  void writeRegister(uint16_t address, uint8_t) override { latch_ = address & 0x0F; }
  size_t prgOffset(uint16_t address) const override { return bankOffset(prgSize(), 0x8000, latch_ & 1, address); }
  size_t chrOffset(uint16_t address) const override { return bankOffset(chrSize(), 0x2000, latch_ >> 1, address); }

 private:
  uint8_t latch_ = 0;
};

}  // namespace sim

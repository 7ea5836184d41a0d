#pragma once

// NINA-03 / NINA-06 (mapper 79, AVE). One latch in $4100-$5FFF, decoded
// where address & $E100 == $4100 (so $4100-$41FF, $4300-$43FF, ...):
//  bit 3     the 32 KiB PRG bank at $8000
//  bits 0-2  the 8 KiB CHR bank
// Writes to $8000-$FFFF reach nothing (no bus conflicts). No PRG RAM.
// Largest: 64 KiB PRG, 64 KiB CHR. Power-on: the latch is undefined on the
// real chip; here it holds all ones (the last 32 KiB at $8000).

#include "sim/boards/rom_board.h"

namespace sim {

class NinaBoard : public RomBoard {
 public:
  explicit NinaBoard(const InesImage& image) : RomBoard(image, 8192, 0) {}
  std::string name() const override { return "NINA-03/06"; }
  void powerOn() override { latch_ = 0xFF; }

  void cpuWrite(uint16_t address, uint8_t value) override {
    if ((address & 0xE100) == 0x4100) latch_ = value;
    RomBoard::cpuWrite(address, value);
  }

 protected:
  void writeRegister(uint16_t, uint8_t) override {}
  size_t prgOffset(uint16_t address) const override {
    return bankOffset(prgSize(), 0x8000, (latch_ >> 3) & 1, address);
  }
  size_t chrOffset(uint16_t address) const override { return bankOffset(chrSize(), 0x2000, latch_ & 7, address); }

  uint8_t latch_ = 0xFF;
};

}  // namespace sim

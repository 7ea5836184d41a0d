#pragma once

// GK-B multicarts (mapper 58: Study & Game 32-in-1, 68-in-1 and kin). An
// address latch: any CPU write to $8000-$FFFF keeps the address, not the
// value.
//  A0-A2  the 16 KiB PRG bank in the NROM-128 layout (at $8000 and again
//         at $C000); A1-A2 the 32 KiB bank in the NROM-256 layout
//  A3-A5  the 8 KiB CHR bank
//  A6     1: NROM-128 layout, 0: NROM-256
//  A7     mirroring (no effect: the nametable RAM is in the console)
// No PRG RAM, no bus conflicts (the value is not latched). Power-on: the
// latch is cleared, so the first 32 KiB shows. Largest: 128 KiB PRG,
// 64 KiB CHR.

#include "sim/boards/rom_board.h"

namespace sim {

class GkBBoard : public RomBoard {
 public:
  explicit GkBBoard(const InesImage& image) : RomBoard(image, 8192, 0) {}
  std::string name() const override { return "GK-B"; }
  void powerOn() override { latch_ = 0; }

 protected:
  void writeRegister(uint16_t address, uint8_t) override { latch_ = address & 0xFF; }
  size_t prgOffset(uint16_t address) const override {
    if (latch_ & 0x40) return bankOffset(prgSize(), 0x4000, latch_ & 7, address);
    return bankOffset(prgSize(), 0x8000, (latch_ >> 1) & 3, address);
  }
  size_t chrOffset(uint16_t address) const override {
    return bankOffset(chrSize(), 0x2000, (latch_ >> 3) & 7, address);
  }

 private:
  uint8_t latch_ = 0;
};

}  // namespace sim

#pragma once

// HiK 300-in-1 (mapper 212). An address latch: any CPU write to
// $8000-$FFFF keeps the address, not the value.
//  A0-A2  the 16 KiB PRG bank (at $8000 and again at $C000), and the
//         8 KiB CHR bank
//  A3     mirroring (no effect in a reader)
//  A14    1: 32 KiB PRG bank A1-A2 at $8000 instead
// Reads of $6000-$7FFF where address & $E010 == $6000 answer with bit 7 set
// on the real board (a menu check); not modelled. No PRG RAM. Power-on:
// the latch is cleared, so the menu's first 16 KiB shows at $8000 and
// $C000. Largest: 128 KiB PRG, 64 KiB CHR.

#include "sim/boards/rom_board.h"

namespace sim {

class Hik300Board : public RomBoard {
 public:
  explicit Hik300Board(const InesImage& image) : RomBoard(image, 8192, 0) {}
  std::string name() const override { return "HiK 300-in-1"; }
  void powerOn() override { latch_ = 0; }

 protected:
  void writeRegister(uint16_t address, uint8_t) override { latch_ = address; }
  size_t prgOffset(uint16_t address) const override {
    if (latch_ & 0x4000) return bankOffset(prgSize(), 0x8000, (latch_ >> 1) & 3, address);
    return bankOffset(prgSize(), 0x4000, latch_ & 7, address);
  }
  size_t chrOffset(uint16_t address) const override { return bankOffset(chrSize(), 0x2000, latch_ & 7, address); }

 private:
  uint16_t latch_ = 0;
};

}  // namespace sim

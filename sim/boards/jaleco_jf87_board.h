#pragma once

// Mapper 87 (Jaleco JF-05..JF-18, Konami and Taito boards with a 74x139 and
// a 74x74). A latch at $6000-$7FFF takes two data bits with D0 and D1
// swapped: CHR bank = (D0 << 1) | D1, 8 KiB at PPU $0000. PRG is 16 or
// 32 KiB, not banked. No PRG RAM ($6000-$7FFF reads open bus). Writes to
// $8000-$FFFF reach nothing. Largest: 32 KiB PRG, 32 KiB CHR. Power-on: the
// latch holds all ones.

#include "sim/boards/rom_board.h"

namespace sim {

class JalecoJf87Board : public RomBoard {
 public:
  explicit JalecoJf87Board(const InesImage& image) : RomBoard(image, 8192, 0) {}
  std::string name() const override { return "74x139/74 (mapper 87)"; }
  void powerOn() override { latch_ = 0xFF; }

  void cpuWrite(uint16_t address, uint8_t value) override {
    if (address >= 0x6000 && address < 0x8000) latch_ = value;
  }

 protected:
  void writeRegister(uint16_t, uint8_t) override {}
  size_t prgOffset(uint16_t address) const override { return bankOffset(prgSize(), 0x8000, 0, address); }
  size_t chrOffset(uint16_t address) const override {
    const unsigned bank = ((latch_ & 1) << 1) | ((latch_ >> 1) & 1);
    return bankOffset(chrSize(), 0x2000, bank, address);
  }

 private:
  uint8_t latch_ = 0xFF;
};

}  // namespace sim

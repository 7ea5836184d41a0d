#pragma once

// GA23C MMC3 multicarts (mapper 45: HiK 8-in-1, Super 4-in-1, ...). An MMC3
// (Mmc3Board) whose banks are cut down and moved by four outer registers.
// Writes to $6000-$7FFF where address & $F001 == $6000 load them in turn
// (a counter picks #0, #1, #2, #3, then #0 again):
//  #0  CHR-OR: 1 KiB bank bits 0-7
//  #1  PRG-OR: 8 KiB bank bits 0-7
//  #2  bits 0-3 how many MMC3 CHR bank bits pass ($F all 8, $E 7, ... $8
//      one, $7-$0 none); bits 4-7 CHR-OR bank bits 8-11; bits 6-7 also
//      PRG-OR bank bits 8-9
//  #3  bits 0-5 PRG-AND, inverted ($00 passes all six MMC3 bank bits,
//      $3F none); bit 6 locks the four registers
// A write where address & $F001 == $6001 clears them, the counter and the
// lock. The registers overlay the MMC3's PRG RAM, whose enable bits they
// ignore. Power-on: all four 0 (so no MMC3 CHR bits pass: the CHR shows
// bank 0 throughout until #2 is set). Largest tested: 4 MiB PRG, 4 MiB CHR
// (the largest GA23C cartridge of the list; its image has a NES 2.0 header).

#include "sim/boards/mmc3_board.h"

namespace sim {

class Ga23cBoard : public Mmc3Board {
 public:
  using Mmc3Board::Mmc3Board;
  std::string name() const override { return "GA23C"; }
  void powerOn() override {
    Mmc3Board::powerOn();
    clearOuter();
  }

  void cpuWrite(uint16_t address, uint8_t value) override {
    if ((address & 0xF001) == 0x6001) {
      clearOuter();
    } else if ((address & 0xF001) == 0x6000 && !(outer_[3] & 0x40)) {
      outer_[next_] = value;
      next_ = (next_ + 1) & 3;
    }
    Mmc3Board::cpuWrite(address, value);
  }

 protected:
  // The MMC3's own bank numbers come back from its offsets: bank numbers
  // wrap at the chip size, and masking and OR-ing commute with that wrap.
  size_t prgOffset(uint16_t address) const override {
    const unsigned inner = unsigned(Mmc3Board::prgOffset(address) / 0x2000);
    const unsigned prgAnd = ~outer_[3] & 0x3F;
    const unsigned bank = (inner & prgAnd) | outer_[1] | unsigned(outer_[2] & 0xC0) << 2;
    return bankOffset(prgSize(), 0x2000, bank, address);
  }
  size_t chrOffset(uint16_t address) const override {
    const unsigned inner = unsigned(Mmc3Board::chrOffset(address) / 0x400);
    const unsigned bits = outer_[2] & 0x0F;
    const unsigned chrAnd = bits >= 8 ? 0xFFu >> (15 - bits) : 0;
    const unsigned bank = (inner & chrAnd) | outer_[0] | unsigned(outer_[2] & 0xF0) << 4;
    return bankOffset(chrSize(), 0x400, bank, address);
  }

 private:
  void clearOuter() {
    for (uint8_t& r : outer_) r = 0;
    next_ = 0;
  }

  uint8_t outer_[4] = {};
  unsigned next_ = 0;
};

}  // namespace sim

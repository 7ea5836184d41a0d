#pragma once

// SxROM with the first MMC1 revision, MMC1A (mapper 155). The same serial
// registers and power-on state as MMC1B (Mmc1Board); two differences in
// the PRG bank register ($E000):
//  - bit 4 does not disable PRG RAM: the 8 KiB at $6000 always answer;
//  - in the 16 KiB modes with bit 4 set, bit 3 drives PRG A17 directly and
//    the fixed bank only covers A14-A16 (the first or last bank of the
//    128 KiB half that bit 3 selects). With bit 4 clear, and in the 32 KiB
//    modes, banking is MMC1B's.
// Games on it are SKROM/SJROM (up to 256 KiB PRG, 128 KiB CHR).

#include "sim/boards/mmc1_board.h"

namespace sim {

class Mmc1aBoard : public Mmc1Board {
 public:
  using Mmc1Board::Mmc1Board;
  std::string name() const override { return "MMC1A"; }

 protected:
  bool ramEnabled() const override { return true; }

  size_t prgOffset(uint16_t address) const override {
    const unsigned mode = (control() >> 2) & 3;
    if (mode < 2 || !(prgBank() & 0x10)) return Mmc1Board::prgOffset(address);
    const unsigned half = prgBank() & 0x08;
    const unsigned fixed = mode == 2 ? 0 : 7;
    const bool switched = mode == 2 ? address >= 0xC000 : address < 0xC000;
    const unsigned bank = half | (switched ? (prgBank() & 0x07) : fixed);
    return bankOffset(prgSize(), 0x4000, bank, address);
  }
};

}  // namespace sim

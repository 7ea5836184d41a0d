#pragma once

// Color Dreams (mapper 11; also Wisdom Tree, Bunch Games, AGCI). One 74x377
// latch anywhere in $8000-$FFFF:
//  bits 0-1  the 32 KiB PRG bank at $8000
//  bits 2-3  the lockout-defeat charge pump (no effect in a reader)
//  bits 4-7  the 8 KiB CHR bank
// Bus conflicts: the PRG ROM drives the data bus during the write. No PRG
// RAM. Largest: 128 KiB PRG, 128 KiB CHR. Power-on: all ones (the last
// 32 KiB at $8000).

#include "sim/boards/latch_board.h"

namespace sim {

class ColorDreamsBoard : public LatchBoard {
 public:
  explicit ColorDreamsBoard(const InesImage& image) : LatchBoard(image, 0, BusConflicts::And) {}
  std::string name() const override { return "Color Dreams"; }

 protected:
  size_t prgOffset(uint16_t address) const override {
    return bankOffset(prgSize(), 0x8000, latch() & 0x03, address);
  }
  size_t chrOffset(uint16_t address) const override { return bankOffset(chrSize(), 0x2000, latch() >> 4, address); }
};

}  // namespace sim

#pragma once

// 74x161/161/32 (mapper 152; Bandai and Taito boards). One latch anywhere
// in $8000-$FFFF:
//  bit 7     the one-screen nametable page (no effect in a reader)
//  bits 4-6  the 16 KiB PRG bank at $8000; $C000 holds the last bank
//  bits 0-3  the 8 KiB CHR bank
// Bus conflicts: the PRG ROM drives the data bus during the write. No PRG
// RAM. Largest: 128 KiB PRG, 128 KiB CHR. Power-on: all ones.

#include "sim/boards/latch_board.h"

namespace sim {

class Dual161Board : public LatchBoard {
 public:
  explicit Dual161Board(const InesImage& image) : LatchBoard(image, 0, BusConflicts::And) {}
  std::string name() const override { return "74x161/161/32"; }

 protected:
  size_t prgOffset(uint16_t address) const override {
    const unsigned bank = address < 0xC000 ? (latch() >> 4) & 0x07 : unsigned(prgSize() / 0x4000 - 1);
    return bankOffset(prgSize(), 0x4000, bank, address);
  }
  size_t chrOffset(uint16_t address) const override { return bankOffset(chrSize(), 0x2000, latch() & 0x0F, address); }
};

}  // namespace sim

#pragma once

// Camerica/Codemasters BF909x (mapper 71). A latch at $C000-$FFFF whose
// bits 0-3 select the 16 KiB PRG bank at $8000; $C000 holds the last bank.
// $8000-$BFFF takes no bank (the BF9097's one-screen bit at $9000 only
// switches nametables, which are in the console). No bus conflicts, no PRG
// RAM, 8 KiB CHR RAM. Largest: 256 KiB PRG. Power-on: the latch holds all
// ones.

#include "sim/boards/latch_board.h"

namespace sim {

class Bf909xBoard : public LatchBoard {
 public:
  explicit Bf909xBoard(const InesImage& image) : LatchBoard(image, 0) {}
  std::string name() const override { return "BF909x"; }

 protected:
  void writeRegister(uint16_t address, uint8_t value) override {
    if (address >= 0xC000) LatchBoard::writeRegister(address, value);
  }
  size_t prgOffset(uint16_t address) const override {
    const unsigned bank = address < 0xC000 ? (latch() & 0x0F) : unsigned(prgSize() / 0x4000 - 1);
    return bankOffset(prgSize(), 0x4000, bank, address);
  }
  size_t chrOffset(uint16_t address) const override { return address; }
};

}  // namespace sim

#pragma once

// Realtec 8213 and kin (mapper 52: Gold 7-in-1 and other MMC3 multicarts). An
// MMC3 (Mmc3Board) with an outer bank register that answers at $6000-$7FFF
// only while the MMC3's PRG RAM is enabled and writable ($A001 bits 7 and 6
// = 1, 0), overlaying the RAM there:
//  bits 0-1 PRG A17, A18 (A17 only with bit 3 set; otherwise the MMC3's)
//  bit 2    PRG A19 and CHR A19
//  bit 3    PRG inner size: 0 256 KiB (MMC3 bank bits 0-4), 1 128 KiB (bits 0-3)
//  bits 4-5 CHR A17, A18 (A17 only with bit 6 set; otherwise the MMC3's)
//  bit 6    CHR inner size: 0 256 KiB, 1 128 KiB
//  bit 7    locks the register until power-off; $6000-$7FFF is then the RAM
// Power-on: register 0 (the first 256 KiB of PRG and CHR), unlocked.
// Largest: 1 MiB PRG, 1 MiB CHR.
// FCEUX takes the register write and the RAM whatever $A001 says; the board
// documentation and a second emulator that models the board (its register on
// the MMC3's RAM write path) have the enable. The scripts enable the RAM
// before writing, which suits both.

#include "sim/boards/mmc3_board.h"

namespace sim {

class Realtec8213Board : public Mmc3Board {
 public:
  using Mmc3Board::Mmc3Board;
  std::string name() const override { return "Realtec 8213"; }
  void powerOn() override {
    Mmc3Board::powerOn();
    outer_ = 0;
  }

  void cpuWrite(uint16_t address, uint8_t value) override {
    if (address >= 0x6000 && address < 0x8000 && !(outer_ & 0x80) && ramEnabled() && ramWritable()) {
      outer_ = value;
      return;
    }
    Mmc3Board::cpuWrite(address, value);
  }

 protected:
  size_t prgOffset(uint16_t address) const override {
    const unsigned inner = unsigned(Mmc3Board::prgOffset(address) / 0x2000);
    const unsigned mask = (outer_ & 0x08) ? 0x0F : 0x1F;
    const unsigned base = unsigned(outer_ & 0x07) << 4;
    return bankOffset(prgSize(), 0x2000, (inner & mask) | (base & ~mask), address);
  }
  size_t chrOffset(uint16_t address) const override {
    const unsigned inner = chrBank(address);
    const unsigned mask = (outer_ & 0x40) ? 0x7F : 0xFF;
    const unsigned base = unsigned(outer_ & 0x30) << 3 | unsigned(outer_ & 0x04) << 7;
    return bankOffset(chrSize(), 0x400, (inner & mask) | (base & ~mask), address);
  }

 private:
  uint8_t outer_ = 0;
};

}  // namespace sim

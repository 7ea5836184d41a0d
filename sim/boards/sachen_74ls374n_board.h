#pragma once

// Sachen SA-015 / SA-630 with the "74LS374N" ASIC (mapper 150): eight
// 3-bit registers behind an index. Decoded where address & $C101 is
//  $4100  index (bits 0-2)
//  $4101  data for the register the index selects
// Of the registers:
//  R2 bit 0      CHR A16 (the 128 KiB CHR cartridges)
//  R4 bit 0      CHR A15
//  R5 bits 0-1   the 32 KiB PRG bank at $8000
//  R6 bits 0-1   CHR A14-A13
//  R7 bits 1-2   mirroring (no effect in a reader)
// The games read the registers back at $4101 as a protection check; not
// modelled. No PRG RAM. Power-on: all registers 0 (the first 32 KiB, which
// holds the vectors). Largest: 128 KiB PRG, 128 KiB CHR.

#include "sim/boards/rom_board.h"

namespace sim {

class Sachen74ls374nBoard : public RomBoard {
 public:
  explicit Sachen74ls374nBoard(const InesImage& image) : RomBoard(image, 8192, 0) {}
  std::string name() const override { return "Sachen 74LS374N"; }
  void powerOn() override {
    index_ = 0;
    for (uint8_t& r : regs_) r = 0;
  }

  void cpuWrite(uint16_t address, uint8_t value) override {
    if ((address & 0xC101) == 0x4100)
      index_ = value & 7;
    else if ((address & 0xC101) == 0x4101)
      regs_[index_] = value & 7;
    RomBoard::cpuWrite(address, value);
  }

 protected:
  void writeRegister(uint16_t, uint8_t) override {}
  size_t prgOffset(uint16_t address) const override { return bankOffset(prgSize(), 0x8000, regs_[5] & 3, address); }
  size_t chrOffset(uint16_t address) const override {
    const unsigned bank = unsigned(regs_[2] & 1) << 3 | unsigned(regs_[4] & 1) << 2 | (regs_[6] & 3);
    return bankOffset(chrSize(), 0x2000, bank, address);
  }

 private:
  uint8_t index_ = 0;
  uint8_t regs_[8] = {};
};

}  // namespace sim

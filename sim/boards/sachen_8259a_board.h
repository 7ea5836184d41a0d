#pragma once

// Sachen 8259A (mapper 141: SA-009 and kin): eight 3-bit registers behind
// an index, decoded where address & $C101 is
//  $4100  index (bits 0-2)
//  $4101  data for the register the index selects
// Of the registers:
//  R0-R3  the 2 KiB CHR banks at PPU $0000, $0800, $1000, $1800 (low three
//         bank bits; the board adds the window's own bit 0 below them, so
//         the 2 KiB unit is (bank << 1) | (window & 1))
//  R4     bits 0-2: the CHR banks' bits 3-5
//  R5     bits 0-2: the 32 KiB PRG bank at $8000
//  R7     bit 0: simple mode, all four windows take R0; bits 1-2 mirroring
// No PRG RAM. Power-on: all registers 0. Largest: 256 KiB PRG, 256 KiB CHR.

#include "sim/boards/rom_board.h"

namespace sim {

class Sachen8259aBoard : public RomBoard {
 public:
  explicit Sachen8259aBoard(const InesImage& image) : RomBoard(image, 8192, 0) {}
  std::string name() const override { return "Sachen 8259A"; }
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
  size_t prgOffset(uint16_t address) const override { return bankOffset(prgSize(), 0x8000, regs_[5], address); }
  size_t chrOffset(uint16_t address) const override {
    const unsigned window = address >> 11;
    const unsigned bank = regs_[(regs_[7] & 1) ? 0 : window] | unsigned(regs_[4]) << 3;
    return bankOffset(chrSize(), 0x800, bank << 1 | (window & 1), address);
  }

 private:
  uint8_t index_ = 0;
  uint8_t regs_[8] = {};
};

}  // namespace sim

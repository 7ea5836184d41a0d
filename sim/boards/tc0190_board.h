#pragma once

// Taito TC0190 (mapper 33). Registers at $8000-$BFFF, decoded by address &
// $A003 (writes at $C000-$FFFF reach none):
//  $8000  bits 0-5 the 8 KiB PRG bank at $8000 (bit 6 mirroring)
//  $8001  bits 0-5 the PRG bank at $A000; $C000 and $E000 hold the last two
//  $8002  the 2 KiB CHR bank at PPU $0000 (counted in 2 KiB)
//  $8003  the 2 KiB CHR bank at PPU $0800
//  $A000-$A003  the 1 KiB CHR banks at PPU $1000, $1400, $1800, $1C00
// No PRG RAM, no bus conflicts. Power-on: all registers 0. Largest:
// 512 KiB PRG, 256 KiB CHR.

#include "sim/boards/rom_board.h"

namespace sim {

class Tc0190Board : public RomBoard {
 public:
  explicit Tc0190Board(const InesImage& image) : RomBoard(image, 8192, 0) {}
  std::string name() const override { return "TC0190"; }
  void powerOn() override {
    for (uint8_t& r : regs_) r = 0;
  }

 protected:
  void writeRegister(uint16_t address, uint8_t value) override {
    switch (address & 0xE000) {
      case 0x8000: regs_[address & 3] = value; break;
      case 0xA000: regs_[4 + (address & 3)] = value; break;
      default: break;
    }
  }
  size_t prgOffset(uint16_t address) const override {
    const unsigned last = unsigned(prgSize() / 0x2000) - 1;
    unsigned bank;
    switch (address & 0xE000) {
      case 0x8000: bank = regs_[0] & 0x3F; break;
      case 0xA000: bank = regs_[1] & 0x3F; break;
      case 0xC000: bank = last - 1; break;
      default: bank = last; break;
    }
    return bankOffset(prgSize(), 0x2000, bank, address);
  }
  size_t chrOffset(uint16_t address) const override {
    if (address < 0x1000) return bankOffset(chrSize(), 0x800, regs_[2 + (address >> 11)], address);
    return bankOffset(chrSize(), 0x400, regs_[4 + ((address - 0x1000) >> 10)], address);
  }

 private:
  uint8_t regs_[8] = {};
};

}  // namespace sim

#pragma once

// NTDEC ASDER (mapper 112: Huang Di, San Guo Zhi, Fighting Hero III and
// other NTDEC / ASDER games). An MMC3-like register pair with its own
// register numbers, decoded by address & $E001:
//  $8000  bits 0-2: which register $A000 loads
//  $A000  R0, R1: 8 KiB PRG banks at $8000 and $A000; R2, R3: 2 KiB CHR
//         banks at PPU $0000 and $0800 (1 KiB units, bit 0 ignored);
//         R4-R7: 1 KiB CHR banks at PPU $1000-$1C00
//  $C000  bits 4-7: CHR A18 of R4-R7 (one bit each)
//  $E000  mirroring (no effect: the nametable RAM is in the console)
// $C000-$FFFF hold the last 16 KiB. 8 KiB PRG RAM at $6000, always enabled
// (battery-backed on the boards in the list). Power-on: all registers 0.
// Largest: 256 KiB PRG, 512 KiB CHR (the 2 KiB banks reach its first
// 256 KiB).

#include "sim/boards/rom_board.h"

namespace sim {

class NtdecAsderBoard : public RomBoard {
 public:
  explicit NtdecAsderBoard(const InesImage& image) : RomBoard(image, 8192, 8192) {}
  std::string name() const override { return "NTDEC ASDER"; }
  void powerOn() override {
    select_ = outer_ = 0;
    for (uint8_t& r : regs_) r = 0;
  }

 protected:
  void writeRegister(uint16_t address, uint8_t value) override {
    switch (address & 0xE001) {
      case 0x8000: select_ = value & 7; break;
      case 0xA000: regs_[select_] = value; break;
      case 0xC000: outer_ = value; break;
      default: break;
    }
  }
  size_t prgOffset(uint16_t address) const override {
    const unsigned banks = unsigned(prgSize() / 0x2000);
    const unsigned bank = address < 0xC000 ? regs_[(address >> 13) & 1] : banks - (address < 0xE000 ? 2 : 1);
    return bankOffset(prgSize(), 0x2000, bank, address);
  }
  size_t chrOffset(uint16_t address) const override {
    unsigned bank;
    if (address < 0x1000) {
      bank = (regs_[2 + (address >> 11)] & 0xFE) | ((address >> 10) & 1);
    } else {
      const unsigned slot = (address >> 10) & 3;
      bank = regs_[4 + slot] | unsigned((outer_ >> (4 + slot)) & 1) << 8;
    }
    return bankOffset(chrSize(), 0x400, bank, address);
  }

 private:
  uint8_t select_ = 0;
  uint8_t outer_ = 0;
  uint8_t regs_[8] = {};
};

}  // namespace sim

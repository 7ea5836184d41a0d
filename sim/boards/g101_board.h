#pragma once

// Irem G-101 (mapper 32). Registers by address:
//  $8000-$8FFF  bits 0-4 the 8 KiB PRG bank at $8000 (at $C000 in mode 1)
//  $9000-$9FFF  bit 1 the PRG mode, bit 0 mirroring (submapper 1, the
//               one-screen board of Major League, ignores it: mode 0)
//  $A000-$AFFF  bits 0-4 the PRG bank at $A000
//  $B000-$BFFF  by address & 7: the eight 1 KiB CHR banks
// Mode 0: the second-last bank at $C000; mode 1: at $8000. The last bank is
// always at $E000. No PRG RAM. Power-on: all registers 0. Largest: 256 KiB
// PRG, 256 KiB CHR.

#include "sim/boards/rom_board.h"

namespace sim {

class G101Board : public RomBoard {
 public:
  explicit G101Board(const InesImage& image) : RomBoard(image, 8192, 0), fixedMode_(image.submapper == 1) {}
  std::string name() const override { return "G-101"; }
  void powerOn() override {
    prg_[0] = prg_[1] = 0;
    mode1_ = false;
    for (uint8_t& r : chr_) r = 0;
  }

 protected:
  void writeRegister(uint16_t address, uint8_t value) override {
    switch (address & 0xF000) {
      case 0x8000: prg_[0] = value & 0x1F; break;
      case 0x9000:
        if (!fixedMode_) mode1_ = value & 2;
        break;
      case 0xA000: prg_[1] = value & 0x1F; break;
      case 0xB000: chr_[address & 7] = value; break;
      default: break;
    }
  }
  size_t prgOffset(uint16_t address) const override {
    const unsigned last = unsigned(prgSize() / 0x2000) - 1;
    unsigned bank;
    switch (address & 0xE000) {
      case 0x8000: bank = mode1_ ? last - 1 : prg_[0]; break;
      case 0xA000: bank = prg_[1]; break;
      case 0xC000: bank = mode1_ ? prg_[0] : last - 1; break;
      default: bank = last; break;
    }
    return bankOffset(prgSize(), 0x2000, bank, address);
  }
  size_t chrOffset(uint16_t address) const override { return bankOffset(chrSize(), 0x400, chr_[address >> 10], address); }

 private:
  bool fixedMode_;
  uint8_t prg_[2] = {};
  bool mode1_ = false;
  uint8_t chr_[8] = {};
};

}  // namespace sim

#pragma once

// Tengen RAMBO-1 (mapper 64), an MMC3 relative. Registers by address range
// and bit 0:
//  $8000 bank select: bits 0-3 the register that $8001 loads (R0-R9, R15),
//        bit 5 the 1 KiB CHR mode, bit 6 the PRG mode, bit 7 CHR inversion
//  $8001 bank data
//  $A000 mirroring; $C000-$E001 the IRQ (no effect in a reader)
// PRG (8 KiB banks): mode 0 R6 at $8000, R7 at $A000, R15 at $C000; mode 1
// R15 at $8000, R6 at $A000, R7 at $C000. The last bank is always at $E000.
// CHR (1 KiB units): R0/R1 2 KiB at $0000/$0800 (bit 0 ignored), or in the
// 1 KiB mode R0, R8, R1, R9 at $0000, $0400, $0800, $0C00; R2-R5 1 KiB at
// $1000-$1C00; inversion swaps the halves.
// No PRG RAM. Power-on: all registers 0. Largest: 256 KiB PRG, 256 KiB CHR.

#include "sim/boards/rom_board.h"

namespace sim {

class Rambo1Board : public RomBoard {
 public:
  explicit Rambo1Board(const InesImage& image) : RomBoard(image, 8192, 0) {}
  std::string name() const override { return "RAMBO-1"; }
  void powerOn() override {
    select_ = 0;
    for (uint8_t& r : regs_) r = 0;
  }

 protected:
  void writeRegister(uint16_t address, uint8_t value) override {
    if ((address & 0xE000) != 0x8000) return;
    if (address & 1)
      regs_[select_ & 0x0F] = value;
    else
      select_ = value;
  }
  size_t prgOffset(uint16_t address) const override {
    const unsigned last = unsigned(prgSize() / 0x2000) - 1;
    const bool mode1 = select_ & 0x40;
    unsigned bank;
    switch (address & 0xE000) {
      case 0x8000: bank = mode1 ? regs_[15] : regs_[6]; break;
      case 0xA000: bank = mode1 ? regs_[6] : regs_[7]; break;
      case 0xC000: bank = mode1 ? regs_[7] : regs_[15]; break;
      default: bank = last; break;
    }
    return bankOffset(prgSize(), 0x2000, bank, address);
  }
  size_t chrOffset(uint16_t address) const override {
    const uint16_t a = (select_ & 0x80) ? address ^ 0x1000 : address;
    unsigned bank;
    if (a >= 0x1000) {
      bank = regs_[2 + ((a - 0x1000) >> 10)];
    } else if (select_ & 0x20) {
      static const uint8_t kOneKiB[4] = {0, 8, 1, 9};
      bank = regs_[kOneKiB[a >> 10]];
    } else {
      bank = (regs_[a >> 11] & 0xFE) | ((a >> 10) & 1);
    }
    return bankOffset(chrSize(), 0x400, bank, address);
  }

 private:
  uint8_t select_ = 0;
  uint8_t regs_[16] = {};
};

}  // namespace sim

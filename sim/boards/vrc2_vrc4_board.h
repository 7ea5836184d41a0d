#pragma once

// Konami VRC2 and VRC4 (mappers 21, 22, 23, 25). Each register group is
// chosen by A12-A15; two more CPU address lines pick one of four registers
// in the group, and which two lines that is depends on the board:
//   mapper 21: VRC4a A1,A2 (submapper 1), VRC4c A6,A7 (2)
//   mapper 22: VRC2a A1,A0
//   mapper 23: VRC4f A0,A1 (1), VRC4e A2,A3 (2), VRC2b A0,A1 (3)
//   mapper 25: VRC4b A1,A0 (1), VRC4d A3,A2 (2), VRC2c A1,A0 (3)
// (first line: register bit 0, second: register bit 1). An iNES 1.0 image
// or NES 2.0 submapper 0 cannot tell the variants apart; the board then
// decodes both candidate lines of each bit at once, as the wiring's
// register addresses never collide.
// Registers (register number 0-3 within the group):
//  $8000 PRG bank (5 bits, 8 KiB) at $8000, or at $C000 in VRC4 swap mode
//  $9000 0-1 mirroring; VRC4: 2-3 bit 1 the PRG swap mode (0 at power-on)
//  $A000 PRG bank at $A000
//  $B000-$E000 CHR banks 0-7 (1 KiB): group $B000 registers 0/1 the low and
//        high nibble of bank 0, 2/3 of bank 1; $C000 banks 2-3, $D000 4-5,
//        $E000 6-7. The high nibble has 5 bits on VRC4, 4 on VRC2.
//  $F000 VRC4 IRQ (no effect in a reader)
// The second-last bank sits at $C000 (at $8000 in swap mode), the last at
// $E000. VRC2a (mapper 22) drops CHR bank bit 0 (bank >> 1).
// PRG RAM: 8 KiB at $6000, always enabled, when the image has a battery.
// Power-on: all registers 0. Largest: 256 KiB PRG; CHR 512 KiB on VRC4,
// 256 KiB on VRC2 (128 KiB on VRC2a).

#include "sim/boards/rom_board.h"

namespace sim {

struct VrcWiring {
  uint8_t bit0Lines;  // address lines that set register bit 0
  uint8_t bit1Lines;  // ... register bit 1
  bool vrc4;
  bool chrShift;      // VRC2a
};

// The wiring of a mapper and submapper; false when the pair names none.
bool vrcWiring(unsigned mapper, unsigned submapper, VrcWiring& wiring);

class Vrc2Vrc4Board : public RomBoard {
 public:
  Vrc2Vrc4Board(const InesImage& image, VrcWiring wiring)
      : RomBoard(image, 8192, image.battery ? 8192 : 0), wiring_(wiring) {}
  std::string name() const override { return wiring_.vrc4 ? "VRC4" : "VRC2"; }
  void powerOn() override {
    prg_[0] = prg_[1] = 0;
    swap_ = false;
    for (uint16_t& bank : chr_) bank = 0;
  }

 protected:
  void writeRegister(uint16_t address, uint8_t value) override {
    const unsigned reg = ((address & wiring_.bit0Lines) ? 1 : 0) | ((address & wiring_.bit1Lines) ? 2 : 0);
    switch (address & 0xF000) {
      case 0x8000: prg_[0] = value & 0x1F; break;
      case 0x9000:
        if (wiring_.vrc4 && reg >= 2) swap_ = value & 2;
        break;
      case 0xA000: prg_[1] = value & 0x1F; break;
      case 0xB000:
      case 0xC000:
      case 0xD000:
      case 0xE000: {
        uint16_t& bank = chr_[((address - 0xB000) >> 12) * 2 + (reg >> 1)];
        if (reg & 1)
          bank = uint16_t((bank & 0x0F) | ((value & (wiring_.vrc4 ? 0x1F : 0x0F)) << 4));
        else
          bank = uint16_t((bank & 0x1F0) | (value & 0x0F));
        break;
      }
      default: break;
    }
  }
  size_t prgOffset(uint16_t address) const override {
    const unsigned last = unsigned(prgSize() / 0x2000) - 1;
    unsigned bank;
    switch (address & 0xE000) {
      case 0x8000: bank = swap_ ? last - 1 : prg_[0]; break;
      case 0xA000: bank = prg_[1]; break;
      case 0xC000: bank = swap_ ? prg_[0] : last - 1; break;
      default: bank = last; break;
    }
    return bankOffset(prgSize(), 0x2000, bank, address);
  }
  size_t chrOffset(uint16_t address) const override {
    const unsigned bank = chr_[address >> 10];
    return bankOffset(chrSize(), 0x400, wiring_.chrShift ? bank >> 1 : bank, address);
  }

 private:
  VrcWiring wiring_;
  uint8_t prg_[2] = {};
  bool swap_ = false;
  uint16_t chr_[8] = {};
};

}  // namespace sim

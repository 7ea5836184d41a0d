#pragma once

// Waixing FS305 / Nanjing NJ0430 and kin (mapper 178). Registers at
// $4800-$4FFF, picked by address bits 0-1:
//  $4800  bits 1-2 PRG mode: 0 NROM-256 (CPU A14 drives bank bit 0),
//         1 UNROM (bank bits 0-2 all set at $C000), 2 NROM-128 (the same
//         16 KiB bank at $8000 and $C000), 3 UNROM with bank bit 0 from the
//         register at $C000 (bits 1-2 set); bit 0 mirroring (no effect)
//  $4801  bits 0-2 the 16 KiB bank's low bits
//  $4802  the 16 KiB bank's bits 3-10
//  $4803  the 8 KiB PRG RAM bank (one cartridge has 32 KiB; here the RAM is
//         8 KiB, so the bank does not matter)
// 8 KiB PRG RAM at $6000-$7FFF, always enabled, battery-backed when the
// image says so; 8 KiB CHR RAM. The infrared sensor of the Gameinis
// cartridges is not modelled. Power-on: all registers 0. Largest: 2 MiB PRG.

#include "sim/boards/rom_board.h"

namespace sim {

class WaixingFs305Board : public RomBoard {
 public:
  explicit WaixingFs305Board(const InesImage& image) : RomBoard(image, 8192, 8192) {}
  std::string name() const override { return "Waixing FS305"; }
  void powerOn() override { mode_ = low_ = high_ = 0; }

  void cpuWrite(uint16_t address, uint8_t value) override {
    if (address >= 0x4800 && address < 0x5000) {
      switch (address & 3) {
        case 0: mode_ = value; break;
        case 1: low_ = value; break;
        case 2: high_ = value; break;
        default: break;
      }
    }
    RomBoard::cpuWrite(address, value);
  }

 protected:
  void writeRegister(uint16_t, uint8_t) override {}
  size_t prgOffset(uint16_t address) const override {
    const unsigned outer = unsigned(high_) << 3;
    const unsigned low = low_ & 7;
    const bool upper = address >= 0xC000;
    unsigned bank;
    switch ((mode_ >> 1) & 3) {
      case 0: bank = (low & 6) | (upper ? 1 : 0); break;
      case 1: bank = upper ? 7 : low; break;
      case 2: bank = low; break;
      default: bank = upper ? low | 6 : low; break;
    }
    return bankOffset(prgSize(), 0x4000, outer | bank, address);
  }
  size_t chrOffset(uint16_t address) const override { return address; }

 private:
  uint8_t mode_ = 0;
  uint8_t low_ = 0;
  uint8_t high_ = 0;
};

}  // namespace sim

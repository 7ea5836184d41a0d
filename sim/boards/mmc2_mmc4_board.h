#pragma once

// MMC2 (mapper 9, PxROM) and MMC4 (mapper 10, FxROM). Registers by
// address & $F000:
//  $A000  PRG bank at $8000: MMC2 8 KiB (bits 0-3), the last three 8 KiB
//         fixed at $A000-$FFFF; MMC4 16 KiB (bits 0-3), the last 16 KiB
//         fixed at $C000
//  $B000/$C000  the 4 KiB CHR bank at PPU $0000 while latch 0 holds FD/FE
//  $D000/$E000  the 4 KiB CHR bank at PPU $1000 while latch 1 holds FD/FE
//  $F000  mirroring
// The latches switch after the PPU reads certain addresses: latch 0 to FD
// at $0FD8, to FE at $0FE8 (MMC4: anywhere in $0FD8-$0FDF / $0FE8-$0FEF);
// latch 1 to FD at $1FD8-$1FDF, to FE at $1FE8-$1FEF. A dump that reads
// $0000-$1FFF in order passes these addresses, so it sets both registers
// of a half to the same bank.
// MMC4: 8 KiB PRG RAM at $6000, always enabled. Power-on: registers 0,
// both latches FE. Largest: 128 KiB PRG (MMC4 256 KiB), 128 KiB CHR.

#include "sim/boards/rom_board.h"

namespace sim {

class Mmc2Mmc4Board : public RomBoard {
 public:
  Mmc2Mmc4Board(const InesImage& image, bool mmc4) : RomBoard(image, 8192, mmc4 ? 8192 : 0), mmc4_(mmc4) {}
  std::string name() const override { return mmc4_ ? "MMC4" : "MMC2"; }
  void powerOn() override {
    prg_ = 0;
    for (uint8_t& r : chr_) r = 0;
    latch_[0] = latch_[1] = 1;
  }

  uint8_t ppuRead(uint16_t address) override {
    const uint8_t value = RomBoard::ppuRead(address);
    address &= 0x3FFF;
    const unsigned half = address >> 12;
    if (half < 2) {
      const uint16_t low = address & 0x0FFF;
      const bool exactOnly = !mmc4_ && half == 0;
      if (exactOnly ? low == 0x0FD8 : (low & 0xFF8) == 0xFD8) latch_[half] = 0;
      if (exactOnly ? low == 0x0FE8 : (low & 0xFF8) == 0xFE8) latch_[half] = 1;
    }
    return value;
  }

 protected:
  void writeRegister(uint16_t address, uint8_t value) override {
    switch (address & 0xF000) {
      case 0xA000: prg_ = value & 0x0F; break;
      case 0xB000: chr_[0] = value & 0x1F; break;
      case 0xC000: chr_[1] = value & 0x1F; break;
      case 0xD000: chr_[2] = value & 0x1F; break;
      case 0xE000: chr_[3] = value & 0x1F; break;
      default: break;
    }
  }
  size_t prgOffset(uint16_t address) const override {
    if (mmc4_) {
      const unsigned bank = address < 0xC000 ? prg_ : unsigned(prgSize() / 0x4000 - 1);
      return bankOffset(prgSize(), 0x4000, bank, address);
    }
    const unsigned banks = unsigned(prgSize() / 0x2000);
    const unsigned bank = address < 0xA000 ? prg_ : banks - 4 + ((address - 0x8000) >> 13);
    return bankOffset(prgSize(), 0x2000, bank, address);
  }
  size_t chrOffset(uint16_t address) const override {
    const unsigned half = address >> 12;
    return bankOffset(chrSize(), 0x1000, chr_[half * 2 + latch_[half]], address);
  }

 private:
  bool mmc4_;
  uint8_t prg_ = 0;
  uint8_t chr_[4] = {};
  uint8_t latch_[2] = {1, 1};
};

}  // namespace sim

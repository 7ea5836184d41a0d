#pragma once

// Waixing H / F003 (mapper 245: Dragon Quest VII and other Waixing
// translations). An MMC3 (Mmc3Board) with 8 KiB battery-backed PRG RAM at
// $6000 whose CHR lines are put to other uses: the MMC3's PPU A12 input is
// grounded, and its CHR A11 output drives PRG A19, so bit 1 of the CHR
// register that serves the PPU address on the bus selects the 512 KiB half
// of the PRG for all of $8000-$FFFF. With the PPU A12 input low, that
// register is R0 (PPU A11 low) or R1 in the 2 KiB layout, R2-R5 (by PPU
// A10-A11) with CHR inversion. The PPU address on the bus is the last one
// the reader read or wrote ($0000 until then). The PRG banks of the MMC3
// keep six bits (512 KiB).
// 8 KiB CHR RAM wired straight to PPU A0-A12: the CHR registers and the
// inversion bit do not move it. The boards of this number with CHR ROM
// bank it as a plain MMC3 (256 KiB) and hold at most 512 KiB of PRG.
// Power-on: the MMC3's (all registers 0, RAM disabled). Largest: 1 MiB PRG.

#include "sim/boards/mmc3_board.h"

namespace sim {

class WaixingHBoard : public Mmc3Board {
 public:
  explicit WaixingHBoard(const InesImage& image) : Mmc3Board(image), chrRam_(image.chr.empty()) {}
  std::string name() const override { return "Waixing H"; }
  void powerOn() override {
    Mmc3Board::powerOn();
    bankSelect_ = 0;
    for (uint8_t& r : chrBanks_) r = 0;
    ppuAddress_ = 0;
  }

  void cpuWrite(uint16_t address, uint8_t value) override {
    if ((address & 0xE000) == 0x8000) {
      if (!(address & 1))
        bankSelect_ = value;
      else if ((bankSelect_ & 7) < 6)
        chrBanks_[bankSelect_ & 7] = value;
    }
    Mmc3Board::cpuWrite(address, value);
  }
  uint8_t ppuRead(uint16_t address) override {
    ppuAddress_ = address;
    return Mmc3Board::ppuRead(address);
  }
  void ppuWrite(uint16_t address, uint8_t value) override {
    ppuAddress_ = address;
    Mmc3Board::ppuWrite(address, value);
  }

 protected:
  size_t prgOffset(uint16_t address) const override {
    const unsigned inner = unsigned(Mmc3Board::prgOffset(address) / 0x2000) & 0x3F;
    return bankOffset(prgSize(), 0x2000, inner | (chrA11() << 6), address);
  }
  size_t chrOffset(uint16_t address) const override {
    return chrRam_ ? address & 0x1FFF : Mmc3Board::chrOffset(address);
  }

 private:
  unsigned chrA11() const {
    const unsigned a = ppuAddress_ & 0x0FFF;  // PPU A12 reaches the MMC3 as 0
    const uint8_t reg = (bankSelect_ & 0x80) ? chrBanks_[2 + (a >> 10)] : chrBanks_[a >> 11];
    return (reg >> 1) & 1;
  }

  bool chrRam_;
  uint8_t bankSelect_ = 0;
  uint8_t chrBanks_[6] = {};
  uint16_t ppuAddress_ = 0;
};

}  // namespace sim

#pragma once

// TXC TW (mapper 189: Thunder Warrior, Master Fighter II/III and kin). An
// MMC3 (Mmc3Board) whose PRG registers R6/R7 and PRG mode are not used: a
// latch written anywhere in $4120-$7FFF selects the 32 KiB PRG bank at
// $8000-$FFFF. The boards' 74175 keeps four bits; the two nibbles of the
// value are ORed ($30, $03 and $21 all select bank 3), which serves both
// wirings seen on these boards (one decodes the high nibble, one the low).
// CHR is the MMC3's (R0-R5, inversion); CHR ROM up to 256 KiB.
// The latch overlays $6000-$7FFF: there is no PRG RAM, and the MMC3's RAM
// enable bits have nothing to switch. Power-on: latch 0 (the first 32 KiB),
// MMC3 registers 0. Largest: 512 KiB PRG (16 banks), 256 KiB CHR.

#include "sim/boards/mmc3_board.h"

namespace sim {

class TxcTwBoard : public Mmc3Board {
 public:
  using Mmc3Board::Mmc3Board;
  std::string name() const override { return "TXC TW"; }
  // No RAM to keep in a .sav file, whatever the image's battery bit says.
  std::vector<uint8_t>* batteryRam() override { return nullptr; }
  void powerOn() override {
    Mmc3Board::powerOn();
    prgLatch_ = 0;
  }

  void cpuWrite(uint16_t address, uint8_t value) override {
    if (address >= 0x4120 && address < 0x8000)
      prgLatch_ = value;
    else
      Mmc3Board::cpuWrite(address, value);
  }

 protected:
  bool ramEnabled() const override { return false; }
  size_t prgOffset(uint16_t address) const override {
    const unsigned bank = (prgLatch_ | prgLatch_ >> 4) & 0x0F;
    return bankOffset(prgSize(), 0x8000, bank, address);
  }

 private:
  uint8_t prgLatch_ = 0;
};

}  // namespace sim

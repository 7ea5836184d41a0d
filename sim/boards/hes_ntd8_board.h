#pragma once

// HES NTD-8 (mapper 113: HES 6-in-1, Mind Blower Pak, Total Funpak and
// other multicarts of NINA-03/06 games). The NINA's latch (NinaBoard,
// mapper 79) with four more bits, decoded where address & $E100 == $4100
// ($4100-$41FF, $4300-$43FF, ... $5Fxx):
//  bits 0-2  CHR A13-A15, bit 6 CHR A16: the 8 KiB CHR bank
//  bits 3-5  PRG A15-A17: the 32 KiB PRG bank at $8000
//  bit 7     mirroring (no effect: the nametable RAM is in the console)
// Writes to $8000-$FFFF reach nothing. No PRG RAM. Power-on: latch 0 (the
// menu's banks). Largest: 256 KiB PRG, 128 KiB CHR.

#include "sim/boards/nina_board.h"

namespace sim {

class HesNtd8Board : public NinaBoard {
 public:
  explicit HesNtd8Board(const InesImage& image) : NinaBoard(image) {}
  std::string name() const override { return "HES NTD-8"; }
  void powerOn() override { latch_ = 0; }

 protected:
  size_t prgOffset(uint16_t address) const override {
    return bankOffset(prgSize(), 0x8000, (latch_ >> 3) & 7, address);
  }
  size_t chrOffset(uint16_t address) const override {
    return bankOffset(chrSize(), 0x2000, (latch_ & 7) | ((latch_ >> 3) & 8), address);
  }
};

}  // namespace sim

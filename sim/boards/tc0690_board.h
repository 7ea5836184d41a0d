#pragma once

// Taito TC0690 and the TC0190 with a PAL16R4 beside it (mapper 48). The
// TC0190's bank registers, decoded by address & $E003:
//  $8000, $8001  the 8 KiB PRG banks at $8000 and $A000 (bits 0-5); $C000
//                and $E000 hold the last two banks
//  $8002, $8003  the 2 KiB CHR banks at PPU $0000 and $0800 (counted in 2 KiB)
//  $A000-$A003   the 1 KiB CHR banks at PPU $1000-$1FFF
// and, unlike mapper 33, $8000 bit 6 is not the mirroring:
//  $C000-$C003   the scanline IRQ (reload value, reload, enable, acknowledge)
//  $E000         bit 6 the mirroring (0 vertical, 1 horizontal)
// The IRQ counts PPU A12 rises during rendering and the mirroring switches
// the console's nametables; neither shows on the cartridge's buses as the
// reader sees them, so writes there change nothing here. No PRG RAM, no bus
// conflicts. Power-on: all registers 0. Largest: 512 KiB PRG, 256 KiB CHR.

#include "sim/boards/tc0190_board.h"

namespace sim {

class Tc0690Board : public Tc0190Board {
 public:
  using Tc0190Board::Tc0190Board;
  std::string name() const override { return "TC0690"; }
};

}  // namespace sim

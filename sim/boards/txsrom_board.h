#pragma once

// TxSROM (mapper 118): an MMC3 whose CHR bank bit 7 drives the nametable
// RAM's A10 instead of CHR A17, so CHR ROM ends at 128 KiB. PRG, PRG RAM and
// the power-on state are the MMC3's (Mmc3Board).

#include "sim/boards/mmc3_board.h"

namespace sim {

class TxsromBoard : public Mmc3Board {
 public:
  using Mmc3Board::Mmc3Board;
  std::string name() const override { return "TxSROM"; }

 protected:
  size_t chrOffset(uint16_t address) const override {
    // Bank numbers wrap inside the 128 KiB that CHR A10-A16 reach.
    return Mmc3Board::chrOffset(address) % (chrSize() < 0x20000 ? chrSize() : 0x20000);
  }
};

}  // namespace sim

#pragma once

// GxROM (mapper 66): the latch selects the 32 KiB PRG bank (bits 4-5) and
// the 8 KiB CHR bank (bits 0-1).

#include "sim/boards/latch_board.h"

namespace sim {

class GxromBoard : public LatchBoard {
 public:
  using LatchBoard::LatchBoard;
  std::string name() const override { return "GxROM"; }

 protected:
  size_t prgOffset(uint16_t address) const override {
    return bankOffset(prgSize(), 0x8000, (latch() >> 4) & 0x03, address);
  }
  size_t chrOffset(uint16_t address) const override { return bankOffset(chrSize(), 0x2000, latch() & 0x03, address); }
};

}  // namespace sim

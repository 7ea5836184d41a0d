#pragma once

// AxROM (mapper 7): the latch selects the 32 KiB PRG bank (bits 0-2) and the
// one-screen nametable page (bit 4, no effect in a reader).

#include "sim/boards/latch_board.h"

namespace sim {

class AxromBoard : public LatchBoard {
 public:
  using LatchBoard::LatchBoard;
  std::string name() const override { return "AxROM"; }

 protected:
  size_t prgOffset(uint16_t address) const override {
    return bankOffset(prgSize(), 0x8000, latch() & 0x07, address);
  }
  size_t chrOffset(uint16_t address) const override { return address; }
};

}  // namespace sim

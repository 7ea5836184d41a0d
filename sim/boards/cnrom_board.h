#pragma once

// CNROM (mapper 3): PRG as on NROM; the latch selects the 8 KiB CHR ROM bank.

#include "sim/boards/latch_board.h"

namespace sim {

class CnromBoard : public LatchBoard {
 public:
  using LatchBoard::LatchBoard;
  std::string name() const override { return "CNROM"; }

 protected:
  size_t prgOffset(uint16_t address) const override { return (address - 0x8000u) % prgSize(); }
  size_t chrOffset(uint16_t address) const override { return bankOffset(chrSize(), 0x2000, latch(), address); }
};

}  // namespace sim

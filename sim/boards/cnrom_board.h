#pragma once

// CNROM (mapper 3): PRG as on NROM; a latch at $8000-$FFFF selects the
// 8 KiB CHR ROM bank.

#include "sim/boards/rom_board.h"

namespace sim {

class CnromBoard : public RomBoard {
 public:
  CnromBoard(const InesImage& image, size_t prgRamSize);
  std::string name() const override { return "CNROM"; }
  void powerOn() override { latch_ = 0xFF; }

 protected:
  size_t prgOffset(uint16_t address) const override;
  size_t chrOffset(uint16_t address) const override;
  void writeRegister(uint16_t, uint8_t value) override { latch_ = value; }

 private:
  uint8_t latch_ = 0xFF;
};

}  // namespace sim

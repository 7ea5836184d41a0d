#pragma once

// UxROM (mapper 2): a latch at $8000-$FFFF selects the 16 KiB PRG bank at
// $8000; $C000 holds the last bank. 8 KiB CHR RAM (or ROM).

#include "sim/boards/rom_board.h"

namespace sim {

class UxromBoard : public RomBoard {
 public:
  UxromBoard(const InesImage& image, size_t prgRamSize);
  std::string name() const override { return "UxROM"; }
  void powerOn() override { latch_ = 0xFF; }

 protected:
  size_t prgOffset(uint16_t address) const override;
  size_t chrOffset(uint16_t address) const override { return address; }
  void writeRegister(uint16_t, uint8_t value) override { latch_ = value; }

 private:
  uint8_t latch_ = 0xFF;
};

}  // namespace sim

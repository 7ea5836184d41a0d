#pragma once

// GxROM (mapper 66): a latch at $8000-$FFFF selects the 32 KiB PRG bank
// (bits 4-5) and the 8 KiB CHR bank (bits 0-1).

#include "sim/boards/rom_board.h"

namespace sim {

class GxromBoard : public RomBoard {
 public:
  GxromBoard(const InesImage& image, size_t prgRamSize);
  std::string name() const override { return "GxROM"; }
  void powerOn() override { latch_ = 0xFF; }

 protected:
  size_t prgOffset(uint16_t address) const override;
  size_t chrOffset(uint16_t address) const override;
  void writeRegister(uint16_t, uint8_t value) override { latch_ = value; }

 private:
  uint8_t latch_ = 0xFF;
};

}  // namespace sim

#pragma once

// AxROM (mapper 7): a latch at $8000-$FFFF selects the 32 KiB PRG bank
// (bits 0-2) and the one-screen nametable page (bit 4). 8 KiB CHR RAM.

#include "sim/boards/rom_board.h"

namespace sim {

class AxromBoard : public RomBoard {
 public:
  AxromBoard(const InesImage& image, size_t prgRamSize);
  std::string name() const override { return "AxROM"; }
  void powerOn() override { latch_ = 0xFF; }

 protected:
  size_t prgOffset(uint16_t address) const override;
  size_t chrOffset(uint16_t address) const override { return address; }
  void writeRegister(uint16_t, uint8_t value) override { latch_ = value; }

 private:
  uint8_t latch_ = 0xFF;
};

}  // namespace sim

#pragma once

// The discrete-logic boards (UxROM, CNROM, AxROM, GxROM): one latch that
// every CPU write to $8000-$FFFF loads, 8 KiB CHR RAM when the image has no
// CHR ROM. The latch's power-on state is undefined on the real chips; here
// it holds all ones, so the last bank shows wherever the latch selects PRG.

#include "sim/boards/rom_board.h"

namespace sim {

class LatchBoard : public RomBoard {
 public:
  LatchBoard(const InesImage& image, size_t prgRamSize) : RomBoard(image, 8192, prgRamSize) {}
  void powerOn() override { latch_ = 0xFF; }

 protected:

  void writeRegister(uint16_t, uint8_t value) override { latch_ = value; }
  uint8_t latch() const { return latch_; }

 private:
  uint8_t latch_ = 0xFF;
};

}  // namespace sim

#pragma once

// The discrete-logic boards (UxROM, CNROM, AxROM, GxROM): one latch that
// every CPU write to $8000-$FFFF loads, 8 KiB CHR RAM when the image has no
// CHR ROM. The latch's power-on state is undefined on the real chips; here
// it holds all ones, so the last bank shows wherever the latch selects PRG.
//
// Bus conflicts: on most of these boards the PRG ROM stays enabled while the
// CPU writes to $8000-$FFFF, so the ROM drives the data bus together with
// the CPU. The latch then takes the AND of the written value and the ROM
// byte at the written address (in the banks selected before the write).
// Boards that disable the ROM during writes (ANROM, AN1ROM, and the NES 2.0
// submapper 1 of mappers 2, 3 and 7) have none.

#include "sim/boards/rom_board.h"

namespace sim {

enum class BusConflicts { None, And };

class LatchBoard : public RomBoard {
 public:
  LatchBoard(const InesImage& image, size_t prgRamSize, BusConflicts conflicts = BusConflicts::None)
      : RomBoard(image, 8192, prgRamSize), conflicts_(conflicts) {}
  void powerOn() override { latch_ = 0xFF; }
  BusConflicts busConflicts() const { return conflicts_; }

 protected:
  void writeRegister(uint16_t address, uint8_t value) override {
    latch_ = conflicts_ == BusConflicts::And ? uint8_t(value & prgByte(address)) : value;
  }
  uint8_t latch() const { return latch_; }

 private:
  BusConflicts conflicts_;
  uint8_t latch_ = 0xFF;
};

}  // namespace sim

#pragma once

// Henggedianzi XJZB (mapper 179). A register written at $5FF1 selects the
// 32 KiB PRG bank at $8000 from its bits 1-7 (bit 0 unused); $A000 sets the
// mirroring (no effect in a reader). No public analysis of the board's
// address decoding exists; emulators decode $5FF1 alone, and so does this
// board. 8 KiB PRG RAM at $6000-$7FFF, always enabled, battery-backed when
// the image says so; 8 KiB CHR RAM. Power-on: register 0. Largest: 1 MiB
// PRG (the cartridges' size; the register reaches 4 MiB).

#include "sim/boards/rom_board.h"

namespace sim {

class HenggedianziXjzbBoard : public RomBoard {
 public:
  explicit HenggedianziXjzbBoard(const InesImage& image) : RomBoard(image, 8192, 8192) {}
  std::string name() const override { return "Henggedianzi XJZB"; }
  void powerOn() override { bank_ = 0; }

  void cpuWrite(uint16_t address, uint8_t value) override {
    if (address == 0x5FF1) bank_ = value >> 1;
    RomBoard::cpuWrite(address, value);
  }

 protected:
  void writeRegister(uint16_t, uint8_t) override {}
  size_t prgOffset(uint16_t address) const override { return bankOffset(prgSize(), 0x8000, bank_, address); }
  size_t chrOffset(uint16_t address) const override { return address; }

 private:
  uint8_t bank_ = 0;
};

}  // namespace sim

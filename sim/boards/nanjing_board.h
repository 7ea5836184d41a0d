#pragma once

// Nanjing FC-001 (mapper 163). Registers in $5000-$5FFF, decoded by
// address & $7300:
//  $5000  bits 0-3 PRG A18-A15 of the 32 KiB bank at $8000; bit 7 turns on
//         the automatic 4 KiB CHR RAM switch, which follows the picture
//         being drawn (no effect in a reader, which draws nothing)
//  $5200  bits 0-1 PRG A20-A19
//  $5100, $5300  the protection latch the games test (reads of $5100 and
//         $5500 answer from it); not modelled beyond taking the writes
// 8 KiB PRG RAM at $6000-$7FFF, always enabled, battery-backed; 8 KiB CHR
// RAM. Power-on: all registers 0, so $8000 shows the first 32 KiB bank,
// which holds the games' vectors. Largest: 2 MiB PRG (64 banks).

#include "sim/boards/rom_board.h"

namespace sim {

class NanjingBoard : public RomBoard {
 public:
  explicit NanjingBoard(const InesImage& image) : RomBoard(image, 8192, 8192) {}
  std::string name() const override { return "Nanjing FC-001"; }
  void powerOn() override { low_ = high_ = 0; }

  void cpuWrite(uint16_t address, uint8_t value) override {
    if (address >= 0x5000 && address < 0x6000) {
      switch (address & 0x7300) {
        case 0x5000: low_ = value; break;
        case 0x5200: high_ = value; break;
        default: break;
      }
    }
    RomBoard::cpuWrite(address, value);
  }

 protected:
  void writeRegister(uint16_t, uint8_t) override {}
  size_t prgOffset(uint16_t address) const override {
    return bankOffset(prgSize(), 0x8000, unsigned(high_ & 3) << 4 | (low_ & 0x0F), address);
  }
  size_t chrOffset(uint16_t address) const override { return address; }

 private:
  uint8_t low_ = 0;
  uint8_t high_ = 0;
};

}  // namespace sim

#pragma once

// AVE NINA-001 / NINA-002 (mapper 34, NES 2.0 submapper 1; an iNES image
// with more than 8 KiB of CHR). 8 KiB of PRG RAM at $6000-$7FFF, always
// enabled (not battery-backed on AVE's boards; battery-backed here when the
// image says so), and three write-only registers laid over its last bytes:
//  $7FFD  bits 0-1  the 32 KiB PRG bank at $8000 (NINA-001: 64 KiB, bit 0;
//                   NINA-002: 128 KiB)
//  $7FFE  bits 0-3  the 4 KiB CHR bank at PPU $0000
//  $7FFF  bits 0-3  the 4 KiB CHR bank at PPU $1000
// A write there also lands in the RAM, so reading the address gives back
// the value last written. Writes to $8000-$FFFF reach nothing (no bus
// conflicts). Power-on: undefined on the board; here all ones (the last
// 32 KiB at $8000). Largest: 128 KiB PRG, 64 KiB CHR.

#include "sim/boards/rom_board.h"

namespace sim {

class Nina001Board : public RomBoard {
 public:
  explicit Nina001Board(const InesImage& image) : RomBoard(image, 8192, 8192) {}
  std::string name() const override { return "NINA-001/002"; }
  void powerOn() override { prg_ = chr0_ = chr1_ = 0xFF; }

  void cpuWrite(uint16_t address, uint8_t value) override {
    switch (address) {
      case 0x7FFD: prg_ = value; break;
      case 0x7FFE: chr0_ = value; break;
      case 0x7FFF: chr1_ = value; break;
      default: break;
    }
    RomBoard::cpuWrite(address, value);
  }

 protected:
  void writeRegister(uint16_t, uint8_t) override {}
  size_t prgOffset(uint16_t address) const override { return bankOffset(prgSize(), 0x8000, prg_ & 0x03, address); }
  size_t chrOffset(uint16_t address) const override {
    return bankOffset(chrSize(), 0x1000, (address < 0x1000 ? chr0_ : chr1_) & 0x0F, address);
  }

 private:
  uint8_t prg_ = 0xFF;
  uint8_t chr0_ = 0xFF;
  uint8_t chr1_ = 0xFF;
};

}  // namespace sim

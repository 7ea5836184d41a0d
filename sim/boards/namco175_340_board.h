#pragma once

// Namco 175 / Namco 340 (mapper 210; NES 2.0 submapper 1 the 175, 2 the
// 340). Each register covers $800 bytes:
//  $8000-$BFFF  CHR banks 0-7 (8 bits, 1 KiB): $8000 bank 0 at PPU $0000,
//               $8800 bank 1, ... $B800 bank 7
//  $C000-$C7FF  Namco 175: bit 0 enables the PRG RAM
//  $E000-$E7FF  bits 0-5 the 8 KiB PRG bank at $8000 (340: bits 6-7
//               mirroring)
//  $E800-$EFFF  bits 0-5 the PRG bank at $A000
//  $F000-$F7FF  bits 0-5 the PRG bank at $C000; $E000 holds the last bank
// PRG RAM (Namco 175 only, when the image has a battery; submapper 0 is
// taken as a 175): 2 KiB at $6000, mirrored four times, off at power-on.
// Power-on: all registers 0. Largest: 512 KiB PRG, 256 KiB CHR.

#include "sim/boards/rom_board.h"

namespace sim {

class Namco175340Board : public RomBoard {
 public:
  explicit Namco175340Board(const InesImage& image)
      : RomBoard(image, 8192, image.battery && image.submapper != 2 ? 2048 : 0) {}
  std::string name() const override { return "Namco 175/340"; }
  void powerOn() override {
    for (uint8_t& r : chr_) r = 0;
    for (uint8_t& r : prg_) r = 0;
    ramOn_ = false;
  }

 protected:
  void writeRegister(uint16_t address, uint8_t value) override {
    if (address < 0xC000)
      chr_[(address - 0x8000) >> 11] = value;
    else if (address < 0xC800)
      ramOn_ = value & 1;
    else if (address >= 0xE000 && address < 0xF800)
      prg_[(address - 0xE000) >> 11] = value & 0x3F;
  }
  size_t prgOffset(uint16_t address) const override {
    const unsigned window = (address - 0x8000) >> 13;
    const unsigned bank = window < 3 ? prg_[window] : unsigned(prgSize() / 0x2000 - 1);
    return bankOffset(prgSize(), 0x2000, bank, address);
  }
  size_t chrOffset(uint16_t address) const override { return bankOffset(chrSize(), 0x400, chr_[address >> 10], address); }
  bool ramEnabled() const override { return ramOn_; }

 private:
  uint8_t chr_[8] = {};
  uint8_t prg_[3] = {};
  bool ramOn_ = false;
};

}  // namespace sim

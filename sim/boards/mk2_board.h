#pragma once

// MK2 / JY Company's simple board (mapper 91: Street Fighter III, Mortal
// Kombat II, Dragon Ball Z and other Hong Kong fighting games). Registers
// in $6000-$7FFF, decoded by address & $F003:
//  $6000-$6003  the 2 KiB CHR banks at PPU $0000, $0800, $1000, $1800
//  $7000, $7001 the 8 KiB PRG banks at $8000 and $A000
//  $7002, $7003 the scanline IRQ (no effect: a reader draws no scanlines)
// $C000-$FFFF hold the last 16 KiB. The registers take whole bytes; bank
// numbers wrap at the chip size. No PRG RAM. Writes to $8000-$FFFF reach
// nothing (the JY830623C multicart, NES 2.0 submapper 1, has an outer bank
// register there; it is not simulated). Power-on: all registers 0.
// Largest here: 256 KiB PRG (the list's boards hold 128 KiB), 512 KiB CHR.

#include "sim/boards/rom_board.h"

namespace sim {

class Mk2Board : public RomBoard {
 public:
  explicit Mk2Board(const InesImage& image) : RomBoard(image, 8192, 0) {}
  std::string name() const override { return "MK2"; }
  void powerOn() override {
    for (uint8_t& r : chr_) r = 0;
    prg_[0] = prg_[1] = 0;
  }

  void cpuWrite(uint16_t address, uint8_t value) override {
    switch (address & 0xF003) {
      case 0x6000: case 0x6001: case 0x6002: case 0x6003: chr_[address & 3] = value; break;
      case 0x7000: case 0x7001: prg_[address & 1] = value; break;
      default: break;
    }
  }

 protected:
  void writeRegister(uint16_t, uint8_t) override {}
  size_t prgOffset(uint16_t address) const override {
    const unsigned banks = unsigned(prgSize() / 0x2000);
    const unsigned bank = address < 0xC000 ? prg_[(address >> 13) & 1] : banks - (address < 0xE000 ? 2 : 1);
    return bankOffset(prgSize(), 0x2000, bank, address);
  }
  size_t chrOffset(uint16_t address) const override {
    return bankOffset(chrSize(), 0x800, chr_[(address >> 11) & 3], address);
  }

 private:
  uint8_t chr_[4] = {};
  uint8_t prg_[2] = {};
};

}  // namespace sim

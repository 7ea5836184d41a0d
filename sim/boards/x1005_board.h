#pragma once

// Taito X1-005 (mapper 80). Registers at $7EF0-$7EFF; from $7EF6 on, each
// register also answers at the next address:
//  $7EF0/$7EF1  the 2 KiB CHR banks at PPU $0000/$0800 (1 KiB units, bit 0
//               ignored)
//  $7EF2-$7EF5  the 1 KiB CHR banks at PPU $1000-$1C00
//  $7EF6/$7EF7  mirroring
//  $7EF8/$7EF9  $A3 enables the chip's 128-byte RAM, any other value
//               disables it
//  $7EFA/$7EFB, $7EFC/$7EFD, $7EFE/$7EFF  the 8 KiB PRG banks at $8000,
//               $A000, $C000; $E000 holds the last bank
// The RAM is inside the mapper chip, at $7F00-$7F7F and again at
// $7F80-$7FFF, battery-backed when the image says so. Writes to
// $8000-$FFFF reach nothing. Power-on: all registers 0, the RAM disabled.
// Largest: 256 KiB PRG, 256 KiB CHR.

#include "sim/boards/rom_board.h"

namespace sim {

class X1005Board : public RomBoard {
 public:
  explicit X1005Board(const InesImage& image)
      : RomBoard(image, 8192, 0), internalRam_(128, 0), battery_(image.battery) {}
  std::string name() const override { return "X1-005"; }
  void powerOn() override {
    for (uint8_t& r : chr_) r = 0;
    for (uint8_t& r : prg_) r = 0;
    ramOn_ = false;
  }

  bool cpuDrives(uint16_t address) const override {
    if (address >= 0x7F00 && address < 0x8000) return ramOn_;
    return RomBoard::cpuDrives(address);
  }
  uint8_t cpuRead(uint16_t address) override {
    if (address >= 0x7F00 && address < 0x8000 && ramOn_) return internalRam_[address & 0x7F];
    return RomBoard::cpuRead(address);
  }
  void cpuWrite(uint16_t address, uint8_t value) override {
    if (address >= 0x7EF0 && address < 0x7F00) {
      const unsigned reg = address & 0x0F;
      if (reg < 6)
        chr_[reg] = value;
      else if (reg >= 8 && reg < 10)
        ramOn_ = value == 0xA3;
      else if (reg >= 10)
        prg_[(reg - 10) / 2] = value;
    } else if (address >= 0x7F00 && address < 0x8000) {
      if (ramOn_) internalRam_[address & 0x7F] = value;
    } else {
      RomBoard::cpuWrite(address, value);
    }
  }
  std::vector<uint8_t>* batteryRam() override { return battery_ ? &internalRam_ : nullptr; }

 protected:
  void writeRegister(uint16_t, uint8_t) override {}
  size_t prgOffset(uint16_t address) const override {
    const unsigned window = (address - 0x8000) >> 13;
    const unsigned bank = window < 3 ? prg_[window] : unsigned(prgSize() / 0x2000 - 1);
    return bankOffset(prgSize(), 0x2000, bank, address);
  }
  size_t chrOffset(uint16_t address) const override {
    unsigned bank;
    if (address < 0x1000)
      bank = (chr_[address >> 11] & 0xFE) | ((address >> 10) & 1);
    else
      bank = chr_[2 + ((address - 0x1000) >> 10)];
    return bankOffset(chrSize(), 0x400, bank, address);
  }

 private:
  uint8_t chr_[6] = {};
  uint8_t prg_[3] = {};
  bool ramOn_ = false;
  std::vector<uint8_t> internalRam_;
  bool battery_;
};

}  // namespace sim

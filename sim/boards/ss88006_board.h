#pragma once

// Jaleco SS 88006 (mapper 18). The chip sees A12-A14, A0-A1 and D0-D3, so
// every bank number is written as two nibbles: the low nibble at the even
// address of a pair, the high one at the next address.
//  $8000/$8001  PRG bank at $8000 (6 bits, 8 KiB)
//  $8002/$8003  PRG bank at $A000
//  $9000/$9001  PRG bank at $C000; $E000 holds the last bank
//  $9002        PRG RAM: bit 0 enables the chip, bit 1 allows writes
//  $A000-$D003  CHR banks 0-7 (8 bits, 1 KiB): $A000/$A001 bank 0 at PPU
//               $0000, $A002/$A003 bank 1, $B000/$B001 bank 2, ...
//  $E000-$F003  IRQ counter, mirroring, sound (no effect in a reader)
// 8 KiB PRG RAM at $6000. Power-on: all registers 0, so PRG RAM is off
// until $9002 enables it. Largest: 512 KiB PRG, 256 KiB CHR.

#include "sim/boards/rom_board.h"

namespace sim {

class Ss88006Board : public RomBoard {
 public:
  explicit Ss88006Board(const InesImage& image) : RomBoard(image, 8192, 8192) {}
  std::string name() const override { return "SS 88006"; }
  void powerOn() override {
    for (uint8_t& r : prg_) r = 0;
    for (uint8_t& r : chr_) r = 0;
    ram_ = 0;
  }

 protected:
  void writeRegister(uint16_t address, uint8_t value) override {
    const unsigned pair = ((address >> 12) & 7) * 2 + ((address >> 1) & 1);  // $8000 -> 0, $8002 -> 1, ...
    const bool high = address & 1;
    const uint8_t nibble = value & 0x0F;
    auto store = [&](uint8_t& reg) { reg = high ? uint8_t((reg & 0x0F) | (nibble << 4)) : uint8_t((reg & 0xF0) | nibble); };
    if (pair < 3)
      store(prg_[pair]);
    else if (pair == 3 && !high)
      ram_ = value & 3;
    else if (pair >= 4 && pair < 12)
      store(chr_[pair - 4]);
  }
  size_t prgOffset(uint16_t address) const override {
    const unsigned window = (address - 0x8000) >> 13;
    const unsigned bank = window < 3 ? (prg_[window] & 0x3F) : unsigned(prgSize() / 0x2000 - 1);
    return bankOffset(prgSize(), 0x2000, bank, address);
  }
  size_t chrOffset(uint16_t address) const override { return bankOffset(chrSize(), 0x400, chr_[address >> 10], address); }
  bool ramEnabled() const override { return ram_ & 1; }
  bool ramWritable() const override { return ram_ & 2; }

 private:
  uint8_t prg_[3] = {};
  uint8_t chr_[8] = {};
  uint8_t ram_ = 0;
};

}  // namespace sim

#pragma once

// Namco 108 family (mappers 206 and 88): DxROM, the Namcot 34xx boards,
// Tengen 800002/800004. The MMC3's predecessor without its modes, RAM and
// IRQ. Registers only in $8000-$9FFF, by address bit 0 (writes to
// $A000-$FFFF reach nothing):
//  $8000 bank select: bits 0-2 the register R0-R7 that $8001 loads
//  $8001 bank data
// PRG (8 KiB banks, 4 bits): R6 at $8000, R7 at $A000, the second-last and
// last banks fixed at $C000 and $E000.
// CHR (1 KiB units, 6 bits): R0/R1 2 KiB at $0000/$0800 (bit 0 ignored),
// R2-R5 1 KiB at $1000-$1C00.
// Mapper 88 wires CHR A16 to PPU A12: the $0000 half always reads the
// first 64 KiB and the $1000 half the second (128 KiB CHR).
// No PRG RAM. Power-on: all registers 0. Largest: 128 KiB PRG, 64 KiB CHR
// (mapper 88: 128 KiB).

#include "sim/boards/rom_board.h"

namespace sim {

class Namco108Board : public RomBoard {
 public:
  Namco108Board(const InesImage& image, bool chrA16FromA12)
      : RomBoard(image, 8192, 0), chrA16FromA12_(chrA16FromA12) {}
  std::string name() const override { return chrA16FromA12_ ? "Namco 108 (mapper 88)" : "Namco 108"; }
  void powerOn() override {
    select_ = 0;
    for (uint8_t& r : banks_) r = 0;
  }

 protected:
  void writeRegister(uint16_t address, uint8_t value) override {
    if (address >= 0xA000) return;
    if (address & 1)
      banks_[select_] = value;
    else
      select_ = value & 7;
  }

  size_t prgOffset(uint16_t address) const override {
    const unsigned last = unsigned(prgSize() / 0x2000) - 1;
    unsigned bank;
    switch (address & 0xE000) {
      case 0x8000: bank = banks_[6] & 0x0F; break;
      case 0xA000: bank = banks_[7] & 0x0F; break;
      case 0xC000: bank = last - 1; break;
      default: bank = last; break;
    }
    return bankOffset(prgSize(), 0x2000, bank, address);
  }

  size_t chrOffset(uint16_t address) const override {
    unsigned bank;
    if (address < 0x1000)
      bank = (banks_[address >> 11] & 0x3E) | ((address >> 10) & 1);
    else
      bank = banks_[2 + ((address - 0x1000) >> 10)] & 0x3F;
    if (chrA16FromA12_) bank = (bank & 0x3F) | (address >= 0x1000 ? 0x40 : 0);
    return bankOffset(chrSize(), 0x400, bank, address);
  }

 private:
  bool chrA16FromA12_;
  uint8_t select_ = 0;
  uint8_t banks_[8] = {};
};

}  // namespace sim

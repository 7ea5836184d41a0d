#pragma once

// NTDEC N625092 multicarts (mapper 221: 400-in-1, 700-in-1, 1000-in-1 and
// kin). Two address latches, cleared at power-on; the written value is
// ignored:
//  $8000-$BFFF, mode:
//   A0     mirroring (no effect: the nametable RAM is in the console)
//   A1     S: 0 NROM-128 (the inner bank at $8000 and $C000), 1 as A8 says
//   A5-A7  PRG A17-A19, the 128 KiB outer bank
//   A8     with S: 0 NROM-256 (inner bank A0 cleared at $8000, set at
//          $C000), 1 UNROM (inner bank at $8000, inner bank 7 at $C000)
//   A9     PRG A20 on 2 MiB boards (none in the cartridge list; not
//          modelled)
//  $C000-$FFFF, inner bank: A0-A2 PRG A14-A16.
// 8 KiB CHR RAM, no PRG RAM, no bus conflicts (the value is not latched).
// Largest: 1 MiB PRG.

#include "sim/boards/rom_board.h"

namespace sim {

class NtdecN625092Board : public RomBoard {
 public:
  explicit NtdecN625092Board(const InesImage& image) : RomBoard(image, 8192, 0) {}
  std::string name() const override { return "NTDEC N625092"; }
  void powerOn() override { mode_ = inner_ = 0; }

 protected:
  void writeRegister(uint16_t address, uint8_t) override {
    if (address < 0xC000)
      mode_ = address & 0x3FF;
    else
      inner_ = address & 7;
  }
  size_t prgOffset(uint16_t address) const override {
    const bool s = mode_ & 2, unrom = mode_ & 0x100, high = address >= 0xC000;
    unsigned bank = inner_;
    if (s && unrom)
      bank = high ? 7 : inner_;
    else if (s)
      bank = (inner_ & 6) | (high ? 1 : 0);
    return bankOffset(prgSize(), 0x4000, ((mode_ >> 5) & 7) << 3 | bank, address);
  }
  size_t chrOffset(uint16_t address) const override { return address; }

 private:
  uint16_t mode_ = 0;
  uint8_t inner_ = 0;
};

}  // namespace sim

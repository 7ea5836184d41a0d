#pragma once

// K-1029 / K-1030P, "100-in-1 Contra Function 16" (mapper 15), and the
// Waixing conversions that use its number. One latch loaded by any CPU
// write to $8000-$FFFF, from the address and the data:
//  A0-A1     PRG mode: 0 NROM-256 (16 KiB bank B & ~1 at $8000, B | 1 at
//            $C000), 1 UNROM (B at $8000, B | 7 at $C000), 2 NROM-64 (the
//            8 KiB bank 2B + p in all four windows), 3 NROM-128 (B at
//            $8000 and $C000)
//  D0-D5     B, the 16 KiB PRG bank
//  D6        mirroring (no effect in a reader)
//  D7        p, the 8 KiB half in mode 2
// 8 KiB PRG RAM at $6000-$7FFF, always enabled: the K-1029 itself has
// none, but the conversions need it (battery-backed when the image says
// so). 8 KiB CHR RAM; the K-1029 write-protects it in modes 0 and 3, which
// the conversions must not meet, so it is always writable here. Power-on:
// all clear (mode 0, bank 0). Largest: 1 MiB PRG.

#include "sim/boards/rom_board.h"

namespace sim {

class K1029Board : public RomBoard {
 public:
  explicit K1029Board(const InesImage& image) : RomBoard(image, 8192, 8192) {}
  std::string name() const override { return "K-1029"; }
  void powerOn() override { mode_ = data_ = 0; }

 protected:
  void writeRegister(uint16_t address, uint8_t value) override {
    mode_ = address & 3;
    data_ = value;
  }
  size_t prgOffset(uint16_t address) const override {
    const unsigned bank = data_ & 0x3F;
    const bool upper = address >= 0xC000;
    switch (mode_) {
      case 0: return bankOffset(prgSize(), 0x4000, upper ? bank | 1 : bank & ~1u, address);
      case 1: return bankOffset(prgSize(), 0x4000, upper ? bank | 7 : bank, address);
      case 2: return bankOffset(prgSize(), 0x2000, bank << 1 | data_ >> 7, address);
      default: return bankOffset(prgSize(), 0x4000, bank, address);
    }
  }
  size_t chrOffset(uint16_t address) const override { return address; }

 private:
  uint8_t mode_ = 0;
  uint8_t data_ = 0;
};

}  // namespace sim

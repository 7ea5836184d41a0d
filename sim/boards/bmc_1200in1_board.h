#pragma once

// 1200-in-1 and kin (mapper 227): an address latch. A write anywhere in
// $8000-$FFFF stores its address bits:
//  bit 0  S: 32 KiB (NROM) or even-bank (UNROM) layout, below
//  bit 1  mirroring (no effect: the nametable RAM is in the console)
//  bits 2-4  PRG A14-A16, the 16 KiB inner bank
//  bits 5, 6, 8  PRG A17, A18, A19, the 128 KiB outer bank
//  bit 7  O: 1 NROM layout, 0 UNROM layout
//  bit 9  L: in the UNROM layout, the inner bank fixed at $C000 is 7 (1)
//         or 0 (0)
//  bit 10 reads a solder pad instead of PRG A0-A3 (menu variants; not
//         modelled, the reader sees the ROM)
// $8000-$BFFF shows the inner bank (bit 0 cleared with S); $C000-$FFFF
// the same bank, its odd neighbour with S, or with O = 0 the fixed inner
// bank L. 8 KiB CHR RAM, write-protected in the NROM layout on the
// multicarts; the Chinese RPG boards (FW-01 and kin) carry 8 KiB
// battery-backed PRG RAM at $6000 instead and never protect CHR RAM: an
// image with the battery bit is that board. Power-on: latch 0.
// Largest: 1 MiB PRG (A19).

#include "sim/boards/rom_board.h"

namespace sim {

class Bmc1200in1Board : public RomBoard {
 public:
  explicit Bmc1200in1Board(const InesImage& image)
      : RomBoard(image, 8192, image.battery ? 8192 : 0), rpgBoard_(image.battery) {}
  std::string name() const override { return "1200-in-1"; }
  void powerOn() override { latch_ = 0; }

  void ppuWrite(uint16_t address, uint8_t value) override {
    if (!rpgBoard_ && (latch_ & 0x80)) return;
    RomBoard::ppuWrite(address, value);
  }

 protected:
  void writeRegister(uint16_t address, uint8_t) override { latch_ = address & 0x7FF; }
  size_t prgOffset(uint16_t address) const override {
    const unsigned inner = (latch_ >> 2) & 7;
    const unsigned outer = ((latch_ >> 5) & 3) | ((latch_ >> 6) & 4);
    const bool s = latch_ & 1, nrom = latch_ & 0x80, last = latch_ & 0x200;
    unsigned bank;
    if (address < 0xC000)
      bank = s ? inner & 6 : inner;
    else if (nrom)
      bank = s ? inner | 1 : inner;
    else
      bank = last ? 7 : 0;
    return bankOffset(prgSize(), 0x4000, outer << 3 | bank, address);
  }
  size_t chrOffset(uint16_t address) const override { return address; }

 private:
  bool rpgBoard_;
  uint16_t latch_ = 0;
};

}  // namespace sim

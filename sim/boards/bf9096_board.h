#pragma once

// Camerica BF9096 (mapper 232: the Quattro multicarts) and the Aladdin Deck
// Enhancer's CCU (NES 2.0 submapper 1). Two registers, no bus conflicts:
//  $8000-$BFFF  bits 3-4  the 64 KiB block; on the BF9096 bit 3 is PRG A16
//               and bit 4 A17, on the Aladdin Deck Enhancer the other way
//               round
//  $C000-$FFFF  bits 0-1  the 16 KiB bank of the block at $8000
// $C000-$FFFF holds the block's last 16 KiB. No PRG RAM, 8 KiB CHR RAM.
// Power-on: here all ones (the last 16 KiB of the chip at $C000). Largest:
// 256 KiB PRG.

#include "sim/boards/rom_board.h"

namespace sim {

class Bf9096Board : public RomBoard {
 public:
  Bf9096Board(const InesImage& image, bool aladdin) : RomBoard(image, 8192, 0), aladdin_(aladdin) {}
  std::string name() const override { return aladdin_ ? "Aladdin Deck Enhancer" : "BF9096"; }
  void powerOn() override { outer_ = inner_ = 0xFF; }

 protected:
  void writeRegister(uint16_t address, uint8_t value) override { (address < 0xC000 ? outer_ : inner_) = value; }
  size_t prgOffset(uint16_t address) const override {
    const unsigned a16 = (outer_ >> (aladdin_ ? 4 : 3)) & 1;
    const unsigned a17 = (outer_ >> (aladdin_ ? 3 : 4)) & 1;
    const unsigned block = (a17 << 1 | a16) << 2;
    return bankOffset(prgSize(), 0x4000, block | (address < 0xC000 ? (inner_ & 3) : 3u), address);
  }
  size_t chrOffset(uint16_t address) const override { return address; }

 private:
  bool aladdin_;
  uint8_t outer_ = 0xFF;
  uint8_t inner_ = 0xFF;
};

}  // namespace sim

#pragma once

// Sugar Softec / SuperGame 8237 and 8237A (mapper 215: Boogerman, Earthworm
// Jim 2, Mortal Kombat 3, Pocahontas 2 and their multicarts). An MMC3
// (Mmc3Board) behind scrambled register addresses, with an outer bank
// register and an NROM mode. Registers in $5000-$5FFF, decoded by
// address & $F007:
//  $5000  bit 7: PRG from bits 0-3 instead of the MMC3 (NROM mode): the
//         16 KiB bank at both $8000 and $C000, or with bit 5 the 32 KiB bank
//         (bit 0 taken from CPU A14); bit 6: 128 KiB outer banks, PRG A17
//         and CHR A17 from $5001 bits 4 and 5 instead of the MMC3's
//  $5001  8237 (submapper 0): bits 0-1 PRG A18-A19, bits 2-3 CHR A18-A19;
//         8237A (submapper 1): bits 0-1 and 3 PRG A18-A20, bits 1-3 CHR
//         A18-A20; both: bit 4 PRG A17, bit 5 CHR A17 (with $5000 bit 6)
//  $5007  bits 0-2 the scrambling mode: which MMC3 register a write to
//         $8000-$FFFF reaches (by address bits 13, 14 and 0) and, for
//         writes that reach the bank select, how the register index in bits
//         0-2 is permuted. Modes 0 and 5-7 change nothing, mode 2 only
//         the index.
// The MMC3 has no PRG RAM here. Power-on: $5000 and $5007 0, $5001 $0F (the
// last outer banks), so $E000 shows the image's last 8 KiB.
// Largest: 8237 1 MiB PRG and CHR; 8237A 2 MiB each.
//
// The address table is the public hardware documentation's; the index
// permutation is the one the emulators agree on (FCEUX's). In modes 1 and
// 4 some writes land on the MMC3's IRQ registers, which do nothing here.

#include "sim/boards/mmc3_board.h"

namespace sim {

class SugarSoftec8237Board : public Mmc3Board {
 public:
  SugarSoftec8237Board(const InesImage& image, bool variantA) : Mmc3Board(image), variantA_(variantA) {}
  std::string name() const override { return variantA_ ? "8237A" : "8237"; }
  // No RAM to keep in a .sav file, whatever the image's battery bit says.
  std::vector<uint8_t>* batteryRam() override { return nullptr; }
  void powerOn() override {
    Mmc3Board::powerOn();
    mode_ = 0;
    outer_ = 0x0F;
    scramble_ = 0;
  }

  void cpuWrite(uint16_t address, uint8_t value) override {
    if (address >= 0x8000) {
      writeScrambled(address, value);
      return;
    }
    switch (address & 0xF007) {
      case 0x5000: mode_ = value; break;
      case 0x5001: outer_ = value; break;
      case 0x5007: scramble_ = value & 7; break;
      default: break;
    }
  }

 protected:
  bool ramEnabled() const override { return false; }

  size_t prgOffset(uint16_t address) const override {
    const bool outer128 = mode_ & 0x40;
    unsigned high = unsigned(outer_ & 3) << 5;  // PRG A18-A19 in 8 KiB units
    if (variantA_) high |= unsigned(outer_ & 8) << 4;  // PRG A20
    const unsigned a17 = outer_ & 0x10;  // PRG A17 in 8 KiB units
    if (mode_ & 0x80) {
      // NROM mode: 16 KiB bank number, A17 and up from the outer register.
      unsigned bank16 = outer128 ? (mode_ & 7) | a17 >> 1 : mode_ & 0x0F;
      bank16 |= high >> 1;
      if (mode_ & 0x20) bank16 = (bank16 & ~1u) | ((address >> 14) & 1);
      return bankOffset(prgSize(), 0x4000, bank16, address);
    }
    const unsigned inner = unsigned(Mmc3Board::prgOffset(address) / 0x2000);
    const unsigned bank = high | (outer128 ? (inner & 0x0F) | a17 : inner & 0x1F);
    return bankOffset(prgSize(), 0x2000, bank, address);
  }

  size_t chrOffset(uint16_t address) const override {
    const unsigned inner = unsigned(Mmc3Board::chrOffset(address) / 0x400);
    const unsigned high = variantA_ ? unsigned(outer_ & 0x0E) << 7 : unsigned(outer_ & 0x0C) << 6;
    const unsigned bank = high | ((mode_ & 0x40) ? (inner & 0x7F) | unsigned(outer_ & 0x20) << 2 : inner & 0xFF);
    return bankOffset(chrSize(), 0x400, bank, address);
  }

 private:
  void writeScrambled(uint16_t address, uint8_t value) {
    // Per mode, for each register the CPU writes ($8000, $8001, $A000,
    // $A001, $C000, $C001, $E000, $E001 in that order), the register it
    // reaches, numbered the same way.
    static const uint8_t kTarget[8][8] = {
        {0, 1, 2, 3, 4, 5, 6, 7}, {3, 2, 0, 4, 1, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7},
        {5, 0, 1, 2, 3, 7, 6, 4}, {3, 1, 0, 5, 2, 4, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7},
        {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}};
    // Per mode, the MMC3 register index that bank select index i selects.
    static const uint8_t kIndex[8][8] = {
        {0, 1, 2, 3, 4, 5, 6, 7}, {0, 2, 6, 1, 7, 3, 4, 5}, {0, 5, 4, 1, 7, 2, 6, 3},
        {0, 6, 3, 7, 5, 2, 4, 1}, {0, 2, 5, 3, 6, 1, 7, 4}, {0, 1, 2, 3, 4, 5, 6, 7},
        {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}};
    const unsigned written = ((address >> 12) & 6) | (address & 1);
    const unsigned target = kTarget[scramble_][written];
    if (target == 0) value = uint8_t((value & 0xC0) | kIndex[scramble_][value & 7]);
    Mmc3Board::cpuWrite(uint16_t(0x8000 | (target & 6) << 12 | (target & 1)), value);
  }

  bool variantA_;
  uint8_t mode_ = 0;
  uint8_t outer_ = 0x0F;
  uint8_t scramble_ = 0;
};

}  // namespace sim

#pragma once

// FK23C / FK23CA MMC3 multicarts and their single-game kin (mapper 176). An
// MMC3 (Mmc3Board) with four outer registers at $5000-$5FFF, decoded by
// address & 3 where address bit 4 is set (the solder pad that picks the
// address bit is modelled in its first position; $5FF0-$5FF3 reach the
// registers on every setting):
//  $5xx0 mode: bits 0-2 PRG mode (0, 1, 2: MMC3 banks inside an outer bank
//        of 512, 256, 128 KiB; 3: NROM-128, $5xx1 as a 16 KiB bank at $8000
//        and $C000; 4: NROM-256, $5xx1 >> 1 as a 32 KiB bank); bit 4 the
//        outer CHR size (MMC3 mode 256/128 KiB, CNROM mode 32/16 KiB);
//        bit 6 NROM/CNROM CHR mode: $5xx2 as an 8 KiB bank, ORed with the
//        CNROM latch
//  $5xx1 PRG base, in 16 KiB units
//  $5xx2 CHR base, in 8 KiB units
//  $5xx3 bit 1 extended MMC3 mode (submapper 1): $8000 values 8-11 select
//        R8-R11, R8/R9 the 8 KiB banks at $C000/$E000 (otherwise fixed),
//        R10/R11 1 KiB CHR at $0400/$0C00 (R0/R1 become 1 KiB banks)
// In MMC3 mode the MMC3's 8 KiB bank bits below the outer size pass (six for
// 512 KiB; eight on submapper 1, whose fixed banks are then $FE/$FF) and the
// PRG base supplies the rest; CHR likewise with 1 KiB bank bits.
// CNROM latch (submapper 1): in CNROM CHR mode, writes to $8000-$9FFF and
// $C000-$FFFF load it (two bits, one with the 16 KiB outer size) instead of
// the MMC3.
// 8 KiB PRG RAM at $6000, always enabled: the chip's MMC3 takes no notice of
// $A001 (FCEUX agrees). Power-on: all outer registers 0 (MMC3 mode in the
// first 512 KiB, whose last bank holds the vectors), R8-R11 $FF, latch 0.
// Largest tested: 2 MiB PRG, 1 MiB CHR (what an iNES 1.0 header can state).
// Not modelled: the CHR RAM select ($5xx0 bit 5) on boards with CHR ROM and
// CHR RAM both, the Waixing FS005 layout (submapper 2: $46/$47 swapped,
// 32 KiB PRG RAM in pages) and the submapper 3-5 register sets.
// FCEUX ignores the PRG base in PRG mode 0, ORs the base onto the MMC3 bank
// without cutting it to the outer size, has the CNROM latch on every board,
// takes it from $A000-$BFFF too, and reads R8-R11 only at $8001 itself; the
// oracle compares MMC3 banking inside an outer bank, where the two agree.

#include "sim/boards/mmc3_board.h"

namespace sim {

class Fk23cBoard : public Mmc3Board {
 public:
  Fk23cBoard(const InesImage& image, unsigned submapper) : Mmc3Board(image), wide_(submapper == 1) {}
  std::string name() const override { return "FK23C"; }
  void powerOn() override {
    Mmc3Board::powerOn();
    for (uint8_t& r : outer_) r = 0;
    for (uint8_t& r : extra_) r = 0xFF;
    latch_ = 0;
  }

  void cpuWrite(uint16_t address, uint8_t value) override {
    if (address >= 0x5000 && address < 0x6000) {
      if (address & 0x10) outer_[address & 3] = value;
      return;
    }
    if (address >= 0x8000) {
      if (wide_ && cnromChr() && (address & 0xE000) != 0xA000) {
        latch_ = value & ((outer_[0] & 0x10) ? 1 : 3);
        return;
      }
      if (extended() && (address & 0xE001) == 0x8001 && (bankSelect() & 0x08)) {
        extra_[bankSelect() & 3] = value;
        return;
      }
    }
    Mmc3Board::cpuWrite(address, value);
  }

 protected:
  size_t prgOffset(uint16_t address) const override {
    const unsigned mode = outer_[0] & 7;
    if (mode == 4) return bankOffset(prgSize(), 0x8000, outer_[1] >> 1, address);
    if (mode == 3) return bankOffset(prgSize(), 0x4000, outer_[1], address);
    unsigned inner;
    if (extended() && address >= 0xC000)
      inner = extra_[address >= 0xE000 ? 1 : 0];
    else
      inner = innerPrgBank(address);
    const unsigned bits = mode == 0 ? (wide_ ? 8 : 6) : 6 - mode;
    const unsigned mask = (1u << bits) - 1;
    const unsigned bank = (inner & mask) | ((unsigned(outer_[1]) << 1) & ~mask);
    return bankOffset(prgSize(), 0x2000, bank, address);
  }

  size_t chrOffset(uint16_t address) const override {
    if (cnromChr()) return bankOffset(chrSize(), 0x2000, outer_[2] | latch_, address);
    unsigned inner;
    if (extended()) {
      // Eight 1 KiB banks: R0, R10, R1, R11 in the half that R0/R1 serve.
      const uint16_t a = (bankSelect() & 0x80) ? address ^ 0x1000 : address;
      if (a < 0x1000) {
        const uint8_t regs[4] = {bankRegister(0), extra_[2], bankRegister(1), extra_[3]};
        inner = regs[a >> 10];
      } else {
        inner = bankRegister(2 + ((a - 0x1000) >> 10));
      }
    } else {
      inner = unsigned(Mmc3Board::chrOffset(address) / 0x400);
    }
    const unsigned mask = (outer_[0] & 0x10) ? 0x7F : 0xFF;
    const unsigned bank = (inner & mask) | ((unsigned(outer_[2]) << 3) & ~mask);
    return bankOffset(chrSize(), 0x400, bank, address);
  }

 private:
  bool ramEnabled() const override { return true; }
  bool ramWritable() const override { return true; }
  bool cnromChr() const { return outer_[0] & 0x40; }
  bool extended() const { return wide_ && (outer_[3] & 0x02); }

  // The MMC3's 8 KiB bank number for $8000-$BFFF (and the fixed banks),
  // before any wrap at the chip size.
  unsigned innerPrgBank(uint16_t address) const {
    const unsigned last = wide_ ? 0xFF : 0x3F;
    const bool swapped = bankSelect() & 0x40;
    switch (address & 0xE000) {
      case 0x8000: return swapped ? last - 1 : bankRegister(6);
      case 0xA000: return bankRegister(7);
      case 0xC000: return swapped ? bankRegister(6) : last - 1;
      default: return last;
    }
  }

  const bool wide_;
  uint8_t outer_[4] = {};
  uint8_t extra_[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  uint8_t latch_ = 0;
};

}  // namespace sim

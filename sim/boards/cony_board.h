#pragma once

// Cony / Yoko (mapper 83: Street Blaster, World Heroes 2, Dragon Ball Party
// and kin). Three wirings of one chip, told apart by the NES 2.0 submapper
// or, in an iNES 1.0 image, by the CHR size as the cartridges have it:
//  0  1 KiB CHR banks, no RAM                 (256 KiB CHR)
//  1  2 KiB CHR banks, no RAM                 (512 KiB CHR)
//  2  1 KiB CHR banks in 256 KiB outer banks, (1 MiB CHR, or PRG above
//     PRG in 256 KiB outer banks, RAM at $6000  256 KiB)
// Registers (only A15, A9, A8, A4 and A0-A2 decoded):
//  $8000  bits 0-3 16 KiB PRG bank; submapper 2: bits 4-5 outer bank (PRG
//         and CHR), bits 6-7 RAM bank
//  $8100  bits 0-1 mirroring; bits 3-4 PRG mode: 0 16 KiB at $8000 + last
//         16 KiB at $C000, 1 32 KiB ($8000 value >> 1), 2/3 8 KiB banks from
//         $8300-$8302 + last 8 KiB at $E000; bit 5 (submappers 0 and 1)
//         8 KiB PRG ROM from $8303 at $6000; bits 6-7 IRQ (not simulated)
//  $8200/$8201 IRQ counter (not simulated)
//  $8300-$8303  8 KiB PRG banks (A4 clear)
//  $8310-$8317  CHR banks (A4 set): eight 1 KiB banks, or with submapper 1
//               2 KiB banks at PPU $0000, $0800, $1000, $1800 from $8310,
//               $8311, $8316, $8317
// "Last" is the last bank of the outer bank. RAM: 8 KiB on submapper 2 (the
// cartridge list's size; the chip could bank 32 KiB with $8000 bits 6-7,
// a single 8 KiB chip ignores them). Power-on: every register 0.
// Largest: submappers 0 and 1 256 KiB PRG, 256 / 512 KiB CHR; submapper 2
// 1 MiB PRG, 1 MiB CHR.

#include "sim/boards/rom_board.h"

namespace sim {

class ConyBoard : public RomBoard {
 public:
  ConyBoard(const InesImage& image, unsigned submapper)
      : RomBoard(image, 8192, submapper == 2 ? 8192 : 0), submapper_(submapper) {}
  std::string name() const override { return "Cony"; }
  void powerOn() override {
    outer_ = mode_ = 0;
    for (uint8_t& r : prg_) r = 0;
    for (uint8_t& r : chr_) r = 0;
  }

  // The iNES 1.0 rule: the cartridges' CHR (or PRG) size names the wiring.
  static unsigned submapperOf(const InesImage& image) {
    if (image.submapper) return image.submapper;
    if (image.chr.size() == 512 * 1024) return 1;
    if (image.chr.size() > 512 * 1024 || image.prg.size() > 256 * 1024) return 2;
    return 0;
  }

  bool cpuDrives(uint16_t address) const override {
    if (address >= 0x6000 && address < 0x8000 && romAt6000()) return true;
    return RomBoard::cpuDrives(address);
  }
  uint8_t cpuRead(uint16_t address) override {
    if (address >= 0x6000 && address < 0x8000 && romAt6000())
      return prgRom()[bankOffset(prgSize(), 0x2000, prg_[3], address)];
    return RomBoard::cpuRead(address);
  }

 protected:
  void writeRegister(uint16_t address, uint8_t value) override {
    switch (address & 0x8300) {
      case 0x8000: outer_ = value; break;
      case 0x8100: mode_ = value; break;
      case 0x8300:
        if (address & 0x10)
          chr_[address & 7] = value;
        else
          prg_[address & 3] = value;
        break;
      default: break;  // $8200: the IRQ counter
    }
  }
  size_t prgOffset(uint16_t address) const override {
    const unsigned base = submapper_ == 2 ? unsigned(outer_ & 0x30) : 0;  // in 16 KiB banks
    const unsigned window = (address - 0x8000) >> 13;
    unsigned bank8k;
    switch ((mode_ >> 3) & 3) {
      case 0: bank8k = ((window < 2 ? (outer_ & 0x0F) : 0x0F) | base) << 1 | (window & 1); break;
      case 1: bank8k = ((outer_ & 0x0E) | base) << 1 | window; break;
      default: bank8k = (window < 3 ? prg_[window] & 0x1F : 0x1F) | base << 1; break;
    }
    return bankOffset(prgSize(), 0x2000, bank8k, address);
  }
  size_t chrOffset(uint16_t address) const override {
    if (submapper_ == 1) {
      static const unsigned kRegister[4] = {0, 1, 6, 7};
      return bankOffset(chrSize(), 0x800, chr_[kRegister[address >> 11]], address);
    }
    const unsigned base = submapper_ == 2 ? unsigned(outer_ & 0x30) << 4 : 0;
    return bankOffset(chrSize(), 0x400, chr_[address >> 10] | base, address);
  }

 private:
  bool romAt6000() const { return submapper_ != 2 && (mode_ & 0x20); }

  unsigned submapper_;
  uint8_t outer_ = 0;
  uint8_t mode_ = 0;
  uint8_t prg_[4] = {};
  uint8_t chr_[8] = {};
};

}  // namespace sim

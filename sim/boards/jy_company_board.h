#pragma once

// J.Y. Company ASIC as mapper 90 (the board whose jumper holds the ROM
// nametables and extended mirroring off). Registers, by address & $F807 (PRG
// and mode registers & $F803):
//  $8000-$8003 PRG banks 0-3 (8 KiB units, six bits inside the outer bank)
//  $9000-$9007 CHR banks 0-7, low byte; $A000-$A007 their high byte
//  $B000-$B007 nametable banks, $C000-$C007 the IRQ counter (no effect: the
//        nametables are the console's, a reader draws nothing)
//  $D000 mode: bits 0-1 PRG mode (0: 32 KiB, 1: 16 KiB, 2 and 3: 8 KiB
//        banks; 3 is the bit-reversed mode, modelled as 2); bit 2 clear:
//        the last window ($8000 in 32 KiB mode, $C000 in 16 KiB mode, $E000
//        in 8 KiB mode) holds the outer bank's last bank, set: PRG bank 3
//        selects it; bits 3-4 CHR mode (8, 4, 2, 1 KiB banks: bank registers
//        0; 0 and 4; 0, 2, 4, 6; all eight); bit 7 maps PRG ROM at
//        $6000-$7FFF (bank 3 in 8 KiB mode, the last 8 KiB of the 16/32 KiB
//        bank that bank 3 would select in the larger modes)
//  $D001-$D002 mirroring and nametable select (no effect)
//  $D003 outer banks: bits 1-2 the 512 KiB PRG bank; bit 5 clear: CHR in
//        256 KiB blocks, bit 0 and bits 3-4 the block; set: the CHR banks
//        reach the whole CHR ROM
// 16-bit CHR bank numbers (low | high << 8). No PRG RAM. Power-on: mode 0,
// $D003 0 (the last 32 KiB of the first 512 KiB at $8000, the vectors),
// PRG and CHR banks $FF/$FFFF. Largest: 2 MiB PRG (four outer banks), CHR
// as far as the 16-bit bank numbers reach; tested at 2 MiB PRG, 1 MiB CHR.
// Not modelled: the multiplier and jumper reads at $5000-$5FFF, the MMC4-like
// automatic CHR switching of mapper 209 (mapper 90 has none).

#include "sim/boards/rom_board.h"

namespace sim {

class JyCompanyBoard : public RomBoard {
 public:
  explicit JyCompanyBoard(const InesImage& image) : RomBoard(image, 8192, 0) {}
  std::string name() const override { return "J.Y. Company"; }
  void powerOn() override {
    for (uint8_t& r : mode_) r = 0;
    for (uint8_t& r : prg_) r = 0xFF;
    for (uint16_t& r : chr_) r = 0xFFFF;
  }

  bool cpuDrives(uint16_t address) const override {
    if (address >= 0x6000 && address < 0x8000) return mode_[0] & 0x80;
    return RomBoard::cpuDrives(address);
  }
  uint8_t cpuRead(uint16_t address) override {
    if (address >= 0x6000 && address < 0x8000) {
      if (!(mode_[0] & 0x80)) return 0xFF;
      return prgRom()[bankOffset(prgSize(), 0x2000, lowWindowBank(), address)];
    }
    return RomBoard::cpuRead(address);
  }

 protected:
  void writeRegister(uint16_t address, uint8_t value) override {
    switch (address & 0xF000) {
      case 0x8000:
        if (!(address & 0x0800)) prg_[address & 3] = value;
        break;
      case 0x9000: chr_[address & 7] = uint16_t((chr_[address & 7] & 0xFF00) | value); break;
      case 0xA000: chr_[address & 7] = uint16_t((chr_[address & 7] & 0x00FF) | value << 8); break;
      case 0xD000:
        if (!(address & 0x0800)) mode_[address & 3] = value;
        break;
      default: break;
    }
  }

  size_t prgOffset(uint16_t address) const override {
    const unsigned window = (address - 0x8000) >> 13;  // 8 KiB window 0-3
    const bool lastSelectable = mode_[0] & 0x04;
    unsigned bank;  // in 8 KiB units inside the outer bank
    switch (mode_[0] & 3) {
      case 0: {
        const unsigned b32 = lastSelectable ? prg_[3] & 0x0F : 0x0F;
        bank = b32 * 4 + window;
        break;
      }
      case 1: {
        unsigned b16;
        if (window < 2) b16 = prg_[1] & 0x1F;
        else b16 = lastSelectable ? prg_[3] & 0x1F : 0x1F;
        bank = b16 * 2 + (window & 1);
        break;
      }
      default:
        bank = (window == 3 && !lastSelectable) ? 0x3F : prg_[window] & 0x3F;
        break;
    }
    return bankOffset(prgSize(), 0x2000, (bank & 0x3F) | outerPrg(), address);
  }

  size_t chrOffset(uint16_t address) const override {
    const unsigned mode = (mode_[0] >> 3) & 3;
    const unsigned size = 0x2000u >> mode;  // 8, 4, 2, 1 KiB
    const unsigned window = address / size;
    const unsigned reg = window << (3 - mode);  // 0; 0, 4; 0, 2, 4, 6; 0-7
    unsigned bank = chr_[reg];
    if (!(mode_[3] & 0x20)) {
      const unsigned block = (mode_[3] & 1) | ((mode_[3] & 0x18) >> 2);
      const unsigned perBlock = 0x40000u / size;
      bank = (bank & (perBlock - 1)) | block * perBlock;
    }
    return bankOffset(chrSize(), size, bank, address);
  }

 private:
  unsigned outerPrg() const { return unsigned(mode_[3] & 6) << 5; }
  // The 8 KiB bank at $6000-$7FFF when bit 7 of the mode maps ROM there.
  unsigned lowWindowBank() const {
    switch (mode_[0] & 3) {
      case 0: return ((prg_[3] * 4u + 3) & 0x3F) | outerPrg();
      case 1: return ((prg_[3] * 2u + 1) & 0x3F) | outerPrg();
      default: return (prg_[3] & 0x3Fu) | outerPrg();
    }
  }

  uint8_t mode_[4] = {};
  uint8_t prg_[4] = {};
  uint16_t chr_[8] = {};
};

}  // namespace sim

#pragma once

// Waixing G (mapper 199): an MMC3 clone with four more bank registers and
// 8 KiB of CHR RAM in place of the 1 KiB CHR banks 0-7 (Mmc3ChrRamBoard).
// Bank select values with bit 3 set pick R8-R11 for the next $8001 write:
//  R8, R9   8 KiB PRG banks at $C000 and $E000 (never fixed); $8000 shows R6,
//           or the second-last bank in PRG mode 1; $A000 R7
//  R10, R11 1 KiB CHR banks at $0400 and $0C00; R0 and R1 become 1 KiB
//           banks at $0000 and $0800; R2-R5 1 KiB at $1000-$1C00
// With CHR A12 inversion (bank select bit 7) $0000-$0FFF stays as above and
// $1000-$1FFF shows R0 and R1 as 2 KiB banks, as FCEUX has it (the board's
// documentation is silent). Power-on: R8 $FE, R9 $FF, R10 1, R11 3, the rest
// the MMC3's. 8 KiB PRG RAM at $6000, always enabled. Largest: 512 KiB PRG,
// 256 KiB CHR, whose banks 0-7 the CHR RAM hides (smaller CHR ROMs show them
// one ROM size further on).
// FCEUX takes R8-R11 only from a write to $8001 itself, not its mirrors.

#include "sim/boards/mmc3_chr_ram_board.h"

namespace sim {

class WaixingGBoard : public Mmc3ChrRamBoard {
 public:
  explicit WaixingGBoard(const InesImage& image) : Mmc3ChrRamBoard(image, "Waixing G", 0, 8) {}
  void powerOn() override {
    Mmc3ChrRamBoard::powerOn();
    extra_[0] = 0xFE;
    extra_[1] = 0xFF;
    extra_[2] = 1;
    extra_[3] = 3;
  }

  void cpuWrite(uint16_t address, uint8_t value) override {
    if ((address & 0xE001) == 0x8001 && (bankSelect() & 0x08)) {
      extra_[bankSelect() & 3] = value;
      return;
    }
    Mmc3ChrRamBoard::cpuWrite(address, value);
  }

 protected:
  size_t prgOffset(uint16_t address) const override {
    if (address >= 0xC000) return bankOffset(prgSize(), 0x2000, extra_[address >= 0xE000 ? 1 : 0], address);
    return Mmc3ChrRamBoard::prgOffset(address);
  }

  unsigned decodedChrBank(uint16_t address) const override {
    if (address < 0x1000) {
      const uint8_t banks[4] = {bankRegister(0), extra_[2], bankRegister(1), extra_[3]};
      return banks[address >> 10];
    }
    if (bankSelect() & 0x80) {
      const unsigned unit = (address >> 10) & 3;
      return (bankRegister(unit >> 1) & 0xFE) | (unit & 1);
    }
    return bankRegister(2 + ((address >> 10) & 3));
  }

 private:
  uint8_t extra_[4] = {0xFE, 0xFF, 1, 3};
};

}  // namespace sim

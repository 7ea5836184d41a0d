#pragma once

// SxROM / MMC1 (mapper 1). Writes to $8000-$FFFF feed a 5-bit serial shift
// register, least significant bit first; a write with bit 7 set empties it
// and selects PRG mode 3. The fifth write stores the register chosen by
// address bits 13-14: control ($8000), CHR bank 0 ($A000), CHR bank 1
// ($C000), PRG bank ($E000).
//  control: bits 0-1 mirroring, bits 2-3 PRG mode (0/1 32 KiB, 2 first bank
//           fixed at $8000, 3 last bank fixed at $C000), bit 4 CHR 4 KiB mode
//  PRG bank: bits 0-3 the 16 KiB bank, bit 4 set disables PRG RAM (MMC1B)
// SUROM (512 KiB PRG): bit 4 of CHR bank 0 selects the 256 KiB half for both
// PRG windows, the fixed bank included.
// Power-on: control $0C (last bank at $C000-$FFFF), PRG bank 0 (RAM on),
// CHR banks 0 except that a SUROM's outer bank bit starts high, so the
// vectors of the last 256 KiB show at $E000. 8 KiB PRG RAM at $6000.

#include "sim/boards/rom_board.h"

namespace sim {

class Mmc1Board : public RomBoard {
 public:
  explicit Mmc1Board(const InesImage& image);
  std::string name() const override { return surom() ? "MMC1 (SUROM)" : "MMC1"; }
  void powerOn() override;

 protected:
  size_t prgOffset(uint16_t address) const override;
  size_t chrOffset(uint16_t address) const override;
  void writeRegister(uint16_t address, uint8_t value) override;
  bool ramEnabled() const override { return !(prgBank_ & 0x10); }

  bool surom() const { return prgSize() > 0x40000; }
  uint8_t control() const { return control_; }
  uint8_t prgBank() const { return prgBank_; }

 private:
  uint8_t shift_ = 0;
  unsigned shiftCount_ = 0;
  uint8_t control_ = 0x0C;
  uint8_t chrBank0_ = 0;
  uint8_t chrBank1_ = 0;
  uint8_t prgBank_ = 0;
};

}  // namespace sim

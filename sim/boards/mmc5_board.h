#pragma once

// MMC5 (mapper 5, ExROM). Registers at $5100-$5206, the 1 KiB ExRAM at
// $5C00-$5FFF:
//  $5100  PRG mode: 0 one 32 KiB bank ($5117), 1 two 16 KiB ($5115,
//         $5117), 2 16 KiB + 8 KiB + 8 KiB ($5115, $5116, $5117), 3 four
//         8 KiB ($5114-$5117)
//  $5101  CHR mode: 0 8 KiB, 1 4 KiB, 2 2 KiB, 3 1 KiB banks
//  $5102/$5103  PRG RAM writes are allowed only while they hold 2 and 1
//  $5104  ExRAM mode: 2 CPU read/write, 3 CPU read-only, 0-1 the PPU's
//         (CPU writes store 0 outside rendering, reads are open bus)
//  $5113  the 8 KiB PRG RAM bank at $6000 (bits 0-2: bit 2 picks one of
//         two RAM chips, bits 0-1 the bank inside it)
//  $5114-$5116  PRG banks, bit 7 set ROM, clear RAM (bits 0-2 the RAM
//         bank); $5117 always ROM. Bank numbers count 8 KiB (7 bits); a
//         16 KiB window ignores bit 0, the 32 KiB window bits 0-1.
//  $5120-$5127  CHR set A, $5128-$512B set B (8 bits each, counted in the
//         mode's bank size; $5130 bits 0-1 are stored above each number as
//         it is written). Outside rendering the PPU sees the set written
//         last; set B covers $0000-$0FFF and again $1000-$1FFF.
//  $5205/$5206  8x8 multiplier: reads give the 16-bit product
// PRG RAM when the image has a battery: 8 KiB (EKROM, ETROM's battery
// chip), or what a NES 2.0 header states in byte 10: 32 KiB on one chip
// (EWROM) or 16 KiB on two. Bank numbers pick a chip (bit 2) and a bank in
// it (bits 0-1, wrapping within the chip); a bank on a chip the board does
// not carry (bit 2 set with one chip) reads open bus and loses its writes.
// Power-on: PRG mode 3 with $5117 = $FF (the last bank at
// $E000), everything else 0. Largest: 1 MiB PRG, 1 MiB CHR.

#include "sim/boards/rom_board.h"

namespace sim {

class Mmc5Board : public RomBoard {
 public:
  explicit Mmc5Board(const InesImage& image);
  std::string name() const override { return "MMC5"; }
  void powerOn() override;

  bool cpuDrives(uint16_t address) const override;
  uint8_t cpuRead(uint16_t address) override;
  void cpuWrite(uint16_t address, uint8_t value) override;

 protected:
  void writeRegister(uint16_t, uint8_t) override {}
  size_t prgOffset(uint16_t address) const override;
  size_t chrOffset(uint16_t address) const override;

 private:
  // The 8 KiB slot ($6000 = 0 ... $E000 = 4): its bank register value, with
  // bit 7 set for ROM.
  uint8_t slotBank(unsigned slot) const;
  bool ramWritesAllowed() const { return protect1_ == 2 && protect2_ == 1; }
  size_t ramOffset(uint8_t bank, uint16_t address) const;
  static size_t ramSizeOf(const InesImage& image);
  // Whether RAM bank `bank` ($5113-$5116 value) is on a chip the board has.
  bool ramAnswers(uint8_t bank) const { return hasRam_ && (!(bank & 0x04) || ramSize_ == 16384); }

  bool hasRam_;
  size_t ramSize_;
  uint8_t prgMode_ = 3, chrMode_ = 0, protect1_ = 0, protect2_ = 0, exramMode_ = 0;
  uint8_t prg_[5] = {};  // $5113-$5117
  uint16_t chrA_[8] = {};
  uint16_t chrB_[4] = {};
  bool lastSetB_ = false;
  uint8_t chrUpper_ = 0;
  uint8_t multiplicand_ = 0, multiplier_ = 0;
  std::vector<uint8_t> exram_;
};

}  // namespace sim

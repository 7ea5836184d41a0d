#pragma once

// UNROM-512 (mapper 30), the self-flashable configuration: PRG on a flash
// chip of up to 512 KiB, a latch at $C000-$FFFF (bits 0-4 the 16 KiB PRG
// bank at $8000, bits 5-6 the 8 KiB bank of 32 KiB CHR RAM, bit 7 the
// one-screen page), the last bank fixed at $C000. Every write to
// $8000-$BFFF reaches the flash chip at latch bank * 16 KiB + offset, which
// is how the board's own code flashes it; see board.h for the unlock cycles.

#include "sim/boards/board.h"
#include "sim/boards/flash_chip.h"
#include "sim/boards/ines_image.h"

namespace sim {

class Unrom512Board : public Board {
 public:
  Unrom512Board(const InesImage& image, EraseTiming timing, bool blank);

  std::string name() const override { return "UNROM-512"; }
  void powerOn() override { latch_ = 0xFF; }
  bool cpuDrives(uint16_t address) const override { return address >= 0x8000; }
  uint8_t cpuRead(uint16_t address) override;
  void cpuWrite(uint16_t address, uint8_t value) override;
  uint8_t ppuRead(uint16_t address) override;
  void ppuWrite(uint16_t address, uint8_t value) override;
  void programPrgByte(uint16_t address, uint8_t value, uint16_t unlock1, uint16_t unlock2) override;

  const FlashChip& prgChip() const { return prg_; }

 private:
  uint32_t chipAddress(uint16_t address) const;
  size_t chrOffset(uint16_t address) const;

  FlashChip prg_;
  std::vector<uint8_t> chr_;
  bool chrIsRam_;
  uint8_t latch_ = 0xFF;
};

}  // namespace sim

#pragma once

// "NROM flash": a mapper-0 compatible rewritable board. PRG is a flash chip
// the size of the image's PRG (16 KiB mirrored, or 32 KiB) that only the
// reader's flash write strobe reaches; CHR is an 8 KiB flash chip on the PPU
// bus. Unlock addresses: CPU $D555/$AAAA, PPU $1555/$0AAA (board.h).

#include "sim/boards/board.h"
#include "sim/boards/flash_chip.h"
#include "sim/boards/ines_image.h"

namespace sim {

class FlashNromBoard : public Board {
 public:
  // blank: the chips start erased instead of holding the image.
  FlashNromBoard(const InesImage& image, EraseTiming timing, bool blank);

  std::string name() const override { return "NROM flash"; }
  void powerOn() override {}
  bool cpuDrives(uint16_t address) const override { return address >= 0x8000; }
  uint8_t cpuRead(uint16_t address) override;
  void cpuWrite(uint16_t, uint8_t) override {}
  void cpuWriteFlash(uint16_t address, uint8_t value) override;
  uint8_t ppuRead(uint16_t address) override;
  void ppuWrite(uint16_t address, uint8_t value) override;

  const FlashChip& prgChip() const { return prg_; }
  const FlashChip& chrChip() const { return chr_; }

 private:
  FlashChip prg_;
  FlashChip chr_;
};

}  // namespace sim

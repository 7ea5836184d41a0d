#pragma once

// Kay / Kasheng A9711 and A9713 (mapper 121: The Panda Prince, Street
// Fighter Zero 2 '97, Ultimate Mortal Kombat 3, Super 3-in-1 and kin): an
// MMC3 (Mmc3Board) with
//  $5000-$5FFF  protection: a write picks (bits 0-1) which byte of $83, $83,
//               $42, $00 every read of $5000-$5FFF then returns
//  A9713 (512 KiB PRG): $5180 (A15-A12, A8, A7 decoded) bit 7 selects the
//               256 KiB outer bank of PRG and CHR; the MMC3 reaches 256 KiB
//               of each inside it. Power-on: the second outer bank, which
//               holds the image's last bank (the vectors).
//  A9711 (the others): CHR A18 follows PPU A12, so with 512 KiB of CHR the
//               pattern table at $0000 comes from the first 256 KiB and the
//               one at $1000 from the second, whatever the MMC3 banks say.
// The board is told by the PRG size, as the cartridges have it. Not
// simulated: the protection latch at $8003 that lets a game override the
// $A000-$FFFF PRG banks through bit-reversed $8001 values; $8003 is the
// MMC3's $8001 here, as the MMC3's own decoding makes it. 8 KiB PRG RAM at
// $6000 as on the MMC3.
// Largest: A9711 256 KiB PRG, 512 KiB CHR; A9713 512 KiB PRG, 512 KiB CHR.

#include "sim/boards/mmc3_board.h"

namespace sim {

class KayBoard : public Mmc3Board {
 public:
  explicit KayBoard(const InesImage& image) : Mmc3Board(image), a9713_(image.prg.size() > 256 * 1024) {}
  std::string name() const override { return a9713_ ? "Kay A9713" : "Kay A9711"; }
  void powerOn() override {
    Mmc3Board::powerOn();
    protection_ = 0;
    outer_ = a9713_ ? 1 : 0;
  }

  bool cpuDrives(uint16_t address) const override {
    if (address >= 0x5000 && address < 0x6000) return true;
    return Mmc3Board::cpuDrives(address);
  }
  uint8_t cpuRead(uint16_t address) override {
    static const uint8_t kProtection[4] = {0x83, 0x83, 0x42, 0x00};
    if (address >= 0x5000 && address < 0x6000) return kProtection[protection_];
    return Mmc3Board::cpuRead(address);
  }
  void cpuWrite(uint16_t address, uint8_t value) override {
    if (address >= 0x5000 && address < 0x6000) {
      protection_ = value & 3;
      if (a9713_ && (address & 0xF180) == 0x5180) outer_ = value >> 7;
      return;
    }
    Mmc3Board::cpuWrite(address, value);
  }

 protected:
  size_t prgOffset(uint16_t address) const override {
    if (!a9713_) return Mmc3Board::prgOffset(address);
    const unsigned inner = unsigned(Mmc3Board::prgOffset(address) / 0x2000) & 0x1F;
    return bankOffset(prgSize(), 0x2000, inner | unsigned(outer_) << 5, address);
  }
  size_t chrOffset(uint16_t address) const override {
    const unsigned inner = chrBank(address) & 0xFF;
    const unsigned a18 = a9713_ ? outer_ : unsigned(address >> 12) & 1;
    return bankOffset(chrSize(), 0x400, inner | a18 << 8, address);
  }

 private:
  bool a9713_;
  uint8_t protection_ = 0;
  uint8_t outer_ = 0;
};

}  // namespace sim

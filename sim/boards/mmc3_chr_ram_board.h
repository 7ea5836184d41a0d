#pragma once

// The MMC3 boards that put a small CHR RAM in place of some 1 KiB CHR ROM
// banks (Waixing's conversions): a decoder on the MMC3's CHR bank lines
// (the full bank number, A10-A17) sends banks first .. first + count - 1 to
// the RAM, bank first + n to RAM page n; every other bank number reads the
// CHR ROM, wrapping at its size as the ROM's missing address lines do. The
// CHR ROM banks with those numbers are therefore out of reach on a 256 KiB
// CHR ROM; a smaller ROM shows them again at the bank numbers one ROM size
// higher. On an image without CHR ROM the board is an MMC3 with 8 KiB CHR
// RAM. PRG and power-on are the MMC3's (Mmc3Board); the 8 KiB PRG RAM at
// $6000 is always enabled: these clones take no notice of $A001 (FCEUX
// agrees).

#include <vector>

#include "sim/boards/mmc3_board.h"

namespace sim {

class Mmc3ChrRamBoard : public Mmc3Board {
 public:
  Mmc3ChrRamBoard(const InesImage& image, const char* name, unsigned firstRamBank, unsigned ramBanks)
      : Mmc3Board(image),
        name_(name),
        first_(firstRamBank),
        count_(ramBanks),
        chrRam_(image.chr.empty() ? 0 : ramBanks * 0x400, 0) {}
  std::string name() const override { return name_; }

  uint8_t ppuRead(uint16_t address) override {
    if (uint8_t* cell = ramCell(address)) return *cell;
    return Mmc3Board::ppuRead(address);
  }
  void ppuWrite(uint16_t address, uint8_t value) override {
    if (uint8_t* cell = ramCell(address)) *cell = value;
    else Mmc3Board::ppuWrite(address, value);
  }

 protected:
  // The 1 KiB bank number the board's decoder sees at PPU $0000-$1FFF.
  virtual unsigned decodedChrBank(uint16_t address) const { return chrBank(address); }
  size_t chrOffset(uint16_t address) const override {
    return bankOffset(chrSize(), 0x400, decodedChrBank(address), address);
  }
  bool ramEnabled() const override { return true; }
  bool ramWritable() const override { return true; }

 private:
  uint8_t* ramCell(uint16_t address) {
    address &= 0x3FFF;
    if (chrRam_.empty() || address >= 0x2000) return nullptr;
    const unsigned bank = decodedChrBank(address);
    if (bank < first_ || bank >= first_ + count_) return nullptr;
    return &chrRam_[(bank - first_) * 0x400 + (address & 0x3FF)];
  }

  const char* name_;
  const unsigned first_;
  const unsigned count_;
  std::vector<uint8_t> chrRam_;
};

}  // namespace sim

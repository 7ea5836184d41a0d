#pragma once

// Sunsoft FME-7 / 5A / 5B (mapper 69). A command register at $8000-$9FFF
// (bits 0-3) picks what the next write to the parameter register at
// $A000-$BFFF sets:
//  0-7  the 1 KiB CHR banks at PPU $0000-$1C00 (8 bits)
//  8    $6000-$7FFF: bits 0-5 a PRG ROM bank, bit 6 set maps the PRG RAM
//       instead, bit 7 enables that RAM (RAM mapped but not enabled: open
//       bus, writes lost)
//  9-B  the 8 KiB PRG banks at $8000, $A000, $C000 (bits 0-5); $E000 holds
//       the last bank
//  C    mirroring; D-F the IRQ (no effect in a reader)
// $C000-$FFFF: the 5B's sound registers (no effect). 8 KiB PRG RAM.
// Power-on: all registers 0, so $6000 shows PRG ROM bank 0. Largest:
// 512 KiB PRG, 256 KiB CHR.

#include "sim/boards/rom_board.h"

namespace sim {

class Fme7Board : public RomBoard {
 public:
  explicit Fme7Board(const InesImage& image) : RomBoard(image, 8192, 8192) {}
  std::string name() const override { return "FME-7"; }
  void powerOn() override {
    command_ = 0;
    for (uint8_t& r : regs_) r = 0;
  }

  bool cpuDrives(uint16_t address) const override {
    if (address >= 0x6000 && address < 0x8000) return !ramMapped() || ramEnabled();
    return RomBoard::cpuDrives(address);
  }
  uint8_t cpuRead(uint16_t address) override {
    if (address >= 0x6000 && address < 0x8000 && !ramMapped())
      return prgRom()[bankOffset(prgSize(), 0x2000, regs_[8] & 0x3F, address)];
    return RomBoard::cpuRead(address);
  }

 protected:
  void writeRegister(uint16_t address, uint8_t value) override {
    if (address < 0xA000)
      command_ = value & 0x0F;
    else if (address < 0xC000)
      regs_[command_] = value;
  }
  size_t prgOffset(uint16_t address) const override {
    const unsigned window = (address - 0x8000) >> 13;
    const unsigned bank = window < 3 ? (regs_[9 + window] & 0x3F) : unsigned(prgSize() / 0x2000 - 1);
    return bankOffset(prgSize(), 0x2000, bank, address);
  }
  size_t chrOffset(uint16_t address) const override { return bankOffset(chrSize(), 0x400, regs_[address >> 10], address); }
  bool ramEnabled() const override { return ramMapped() && (regs_[8] & 0x80); }

 private:
  bool ramMapped() const { return regs_[8] & 0x40; }

  uint8_t command_ = 0;
  uint8_t regs_[16] = {};
};

}  // namespace sim

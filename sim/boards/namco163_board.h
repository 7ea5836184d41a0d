#pragma once

// Namco 129 / 163 (mapper 19). Each register covers $800 bytes:
//  $4800-$4FFF  data port of the chip's 128-byte internal RAM (the sound
//               RAM): reads and writes the byte at the port address, which
//               then advances when auto-increment is on
//  $5000-$5FFF  IRQ counter, low and high (read back as written)
//  $8000-$BFFF  CHR banks 0-7 (1 KiB): $8000 bank 0 at PPU $0000, $8800
//               bank 1, ... Values $E0-$FF select the console's nametable
//               RAM instead of CHR ROM unless $E800 bit 6 (for PPU
//               $0000-$0FFF) or bit 7 ($1000-$1FFF) is set; a reader has
//               no nametable RAM, so those banks read $FF.
//  $C000-$DFFF  nametable banks (no effect in a reader)
//  $E000-$E7FF  bits 0-5 the 8 KiB PRG bank at $8000 (bit 6 sound off)
//  $E800-$EFFF  bits 0-5 the PRG bank at $A000, bits 6-7 as above
//  $F000-$F7FF  bits 0-5 the PRG bank at $C000; $E000 holds the last bank
//  $F800-$FFFF  bits 0-6 the port address, bit 7 auto-increment; also the
//               PRG RAM write protection: writes are allowed only while
//               bits 4-7 are 0100, then bits 0-3 protect the 2 KiB
//               quarters $6000, $6800, $7000, $7800 one by one
// The battery keeps one of two memories, as the image says:
//  - the chip's 128 bytes (no PRG RAM at $6000): a NES 2.0 header with the
//    battery bit and a battery RAM size of 0 (the chip's RAM is not counted
//    there) or of 128, or submapper 1;
//  - otherwise, with the battery bit (an iNES 1.0 header, or NES 2.0 stating
//    8 KiB), 8 KiB of PRG RAM at $6000, always readable; the chip's RAM then
//    holds sound data and is not kept.
// Power-on: all registers 0, so PRG RAM is write-protected. Largest:
// 512 KiB PRG, 256 KiB CHR.

#include "sim/boards/rom_board.h"

namespace sim {

class Namco163Board : public RomBoard {
 public:
  explicit Namco163Board(const InesImage& image)
      : RomBoard(image, 8192, image.battery && !chipRamKept(image) ? 8192 : 0),
        internalRam_(128, 0),
        chipRamKept_(image.battery && chipRamKept(image)) {}
  std::string name() const override { return "Namco 163"; }
  void powerOn() override {
    for (uint8_t& r : chr_) r = 0;
    for (uint8_t& r : prg_) r = 0;
    port_ = 0;
    irq_[0] = irq_[1] = 0;
  }

  bool cpuDrives(uint16_t address) const override {
    if (address >= 0x4800 && address < 0x6000) return true;
    return RomBoard::cpuDrives(address);
  }
  uint8_t cpuRead(uint16_t address) override {
    if (address >= 0x4800 && address < 0x5000) {
      const uint8_t value = internalRam_[port_ & 0x7F];
      advancePort();
      return value;
    }
    if (address >= 0x5000 && address < 0x6000) return irq_[(address >> 11) & 1];
    return RomBoard::cpuRead(address);
  }
  void cpuWrite(uint16_t address, uint8_t value) override {
    if (address >= 0x4800 && address < 0x5000) {
      internalRam_[port_ & 0x7F] = value;
      advancePort();
    } else if (address >= 0x5000 && address < 0x6000) {
      irq_[(address >> 11) & 1] = value;
    } else if (address >= 0x6000 && address < 0x8000) {
      const bool writable = (port_ & 0xF0) == 0x40 && !(port_ & (1 << ((address - 0x6000) >> 11)));
      if (writable) RomBoard::cpuWrite(address, value);
    } else {
      RomBoard::cpuWrite(address, value);
    }
  }
  uint8_t ppuRead(uint16_t address) override {
    address &= 0x3FFF;
    if (address < 0x2000 && nametableSelected(address)) return 0xFF;
    return RomBoard::ppuRead(address);
  }
  const std::vector<uint8_t>& internalRam() const { return internalRam_; }
  std::vector<uint8_t>* batteryRam() override { return chipRamKept_ ? &internalRam_ : RomBoard::batteryRam(); }

 protected:
  void writeRegister(uint16_t address, uint8_t value) override {
    const unsigned reg = (address - 0x8000) >> 11;  // 0-15
    if (reg < 8)
      chr_[reg] = value;
    else if (reg >= 12 && reg < 15)
      prg_[reg - 12] = value;
    else if (reg == 15)
      port_ = value;
  }
  size_t prgOffset(uint16_t address) const override {
    const unsigned window = (address - 0x8000) >> 13;
    const unsigned bank = window < 3 ? (prg_[window] & 0x3F) : unsigned(prgSize() / 0x2000 - 1);
    return bankOffset(prgSize(), 0x2000, bank, address);
  }
  size_t chrOffset(uint16_t address) const override { return bankOffset(chrSize(), 0x400, chr_[address >> 10], address); }

 private:
  // Whether a battery would keep the chip's RAM rather than PRG RAM.
  static bool chipRamKept(const InesImage& image) {
    return image.submapper == 1 || (image.nes2 && (image.batteryRamSize == 0 || image.batteryRamSize == 128));
  }
  bool nametableSelected(uint16_t address) const {
    const bool romForHigh = prg_[1] & (address < 0x1000 ? 0x40 : 0x80);
    return chr_[address >> 10] >= 0xE0 && !romForHigh;
  }
  void advancePort() {
    if (port_ & 0x80) port_ = uint8_t(0x80 | ((port_ + 1) & 0x7F));
  }

  uint8_t chr_[8] = {};
  uint8_t prg_[3] = {};
  uint8_t port_ = 0;
  uint8_t irq_[2] = {};
  std::vector<uint8_t> internalRam_;
  bool chipRamKept_;
};

}  // namespace sim

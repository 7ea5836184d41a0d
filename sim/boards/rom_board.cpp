#include "sim/boards/rom_board.h"

namespace sim {

RomBoard::RomBoard(const InesImage& image, size_t chrRamSize, size_t prgRamSize)
    : prg_(image.prg),
      chr_(image.chr),
      chrIsRam_(image.chr.empty()),
      prgRam_(prgRamSize, 0),
      battery_(image.battery) {
  if (chrIsRam_) chr_.assign(chrRamSize, 0);
}

size_t RomBoard::bankOffset(size_t memorySize, size_t bankSize, unsigned bank, size_t offset) {
  offset %= bankSize;
  const size_t banks = memorySize / bankSize;
  if (banks == 0) return offset % memorySize;
  return (bank % banks) * bankSize + offset;
}

bool RomBoard::cpuDrives(uint16_t address) const {
  if (address >= 0x8000) return true;
  if (address >= 0x6000) return hasRam() && ramEnabled();
  return false;
}

uint8_t RomBoard::cpuRead(uint16_t address) {
  if (address >= 0x8000) return prgByte(address);
  if (address >= 0x6000 && hasRam() && ramEnabled()) return prgRam_[(address - 0x6000) % prgRam_.size()];
  return 0xFF;
}

void RomBoard::cpuWrite(uint16_t address, uint8_t value) {
  if (address >= 0x8000) {
    writeRegister(address, value);
  } else if (address >= 0x6000 && hasRam() && ramEnabled() && ramWritable()) {
    prgRam_[(address - 0x6000) % prgRam_.size()] = value;
  }
}

uint8_t RomBoard::ppuRead(uint16_t address) {
  address &= 0x3FFF;
  if (address >= 0x2000 || chr_.empty()) return 0xFF;
  return chr_[chrOffset(address) % chr_.size()];
}

void RomBoard::ppuWrite(uint16_t address, uint8_t value) {
  address &= 0x3FFF;
  if (address < 0x2000 && chrIsRam_ && !chr_.empty()) chr_[chrOffset(address) % chr_.size()] = value;
}

std::vector<uint8_t>* RomBoard::batteryRam() {
  return battery_ && hasRam() ? &prgRam_ : nullptr;
}

}  // namespace sim

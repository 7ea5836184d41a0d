#include "sim/boards/unrom512_board.h"

namespace sim {

Unrom512Board::Unrom512Board(const InesImage& image, EraseTiming timing, bool blank)
    : prg_(blank ? std::vector<uint8_t>(image.prg.size(), 0xFF) : image.prg, timing),
      chr_(image.chr.empty() ? std::vector<uint8_t>(0x8000, 0) : image.chr),
      chrIsRam_(image.chr.empty()) {}

uint32_t Unrom512Board::chipAddress(uint16_t address) const {
  const uint32_t banks = uint32_t(prg_.size() / 0x4000);
  const uint32_t bank = address < 0xC000 ? (latch_ & 0x1F) % banks : banks - 1;
  return bank * 0x4000 + (address & 0x3FFF);
}

size_t Unrom512Board::chrOffset(uint16_t address) const {
  return (((latch_ >> 5) & 3) * 0x2000u + address) % chr_.size();
}

uint8_t Unrom512Board::cpuRead(uint16_t address) {
  if (address < 0x8000) return 0xFF;
  return prg_.read(chipAddress(address));
}

void Unrom512Board::cpuWrite(uint16_t address, uint8_t value) {
  if (address >= 0xC000)
    latch_ = value;
  else if (address >= 0x8000)
    prg_.write(chipAddress(address), value);
}

uint8_t Unrom512Board::ppuRead(uint16_t address) {
  address &= 0x3FFF;
  return address < 0x2000 ? chr_[chrOffset(address)] : 0xFF;
}

void Unrom512Board::ppuWrite(uint16_t address, uint8_t value) {
  address &= 0x3FFF;
  if (address < 0x2000 && chrIsRam_) chr_[chrOffset(address)] = value;
}

void Unrom512Board::programPrgByte(uint16_t address, uint8_t value, uint16_t unlock1, uint16_t unlock2) {
  const uint8_t latch = latch_;
  cpuWrite(0xC000, 0x01);
  cpuWrite(unlock1, 0xAA);
  cpuWrite(0xC000, 0x00);
  cpuWrite(unlock2, 0x55);
  cpuWrite(0xC000, 0x01);
  cpuWrite(unlock1, 0xA0);
  cpuWrite(0xC000, latch);
  cpuWrite(address, value);
}

}  // namespace sim

#include "sim/boards/mmc1_board.h"

namespace sim {

Mmc1Board::Mmc1Board(const InesImage& image) : RomBoard(image, 8192, 8192) {
  powerOn();
}

void Mmc1Board::powerOn() {
  shift_ = 0;
  shiftCount_ = 0;
  control_ = 0x0C;
  chrBank0_ = surom() ? 0x10 : 0;
  chrBank1_ = 0;
  prgBank_ = 0;
}

void Mmc1Board::writeRegister(uint16_t address, uint8_t value) {
  if (value & 0x80) {
    shift_ = 0;
    shiftCount_ = 0;
    control_ |= 0x0C;
    return;
  }
  shift_ |= (value & 1) << shiftCount_;
  if (++shiftCount_ < 5) return;
  switch ((address >> 13) & 3) {
    case 0: control_ = shift_; break;
    case 1: chrBank0_ = shift_; break;
    case 2: chrBank1_ = shift_; break;
    case 3: prgBank_ = shift_; break;
  }
  shift_ = 0;
  shiftCount_ = 0;
}

size_t Mmc1Board::prgOffset(uint16_t address) const {
  // Within one 256 KiB half (all of a smaller ROM) there are 16 banks.
  const unsigned outer = surom() ? (chrBank0_ & 0x10) : 0;
  const size_t halfSize = surom() ? 0x40000 : prgSize();
  const unsigned lastInHalf = unsigned(halfSize / 0x4000) - 1;
  const unsigned inner = prgBank_ & 0x0F;
  unsigned bank;
  switch ((control_ >> 2) & 3) {
    case 0:
    case 1: bank = (inner & ~1u) | (address >= 0xC000 ? 1 : 0); break;
    case 2: bank = address < 0xC000 ? 0 : inner; break;
    default: bank = address < 0xC000 ? inner : lastInHalf; break;
  }
  return bankOffset(prgSize(), 0x4000, outer | bank, address);
}

size_t Mmc1Board::chrOffset(uint16_t address) const {
  if (control_ & 0x10) {
    const uint8_t bank = address < 0x1000 ? chrBank0_ : chrBank1_;
    return bankOffset(chrSize(), 0x1000, bank, address);
  }
  return bankOffset(chrSize(), 0x2000, chrBank0_ >> 1, address);
}

}  // namespace sim

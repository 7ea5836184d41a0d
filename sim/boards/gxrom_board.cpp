#include "sim/boards/gxrom_board.h"

namespace sim {

GxromBoard::GxromBoard(const InesImage& image, size_t prgRamSize) : RomBoard(image, 8192, prgRamSize) {}

size_t GxromBoard::prgOffset(uint16_t address) const {
  return bankOffset(prgSize(), 0x8000, (latch_ >> 4) & 0x03, address);
}

size_t GxromBoard::chrOffset(uint16_t address) const {
  return bankOffset(chrSize(), 0x2000, latch_ & 0x03, address);
}

}  // namespace sim

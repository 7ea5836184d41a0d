#include "sim/boards/axrom_board.h"

namespace sim {

AxromBoard::AxromBoard(const InesImage& image, size_t prgRamSize) : RomBoard(image, 8192, prgRamSize) {}

size_t AxromBoard::prgOffset(uint16_t address) const {
  return bankOffset(prgSize(), 0x8000, latch_ & 0x07, address);
}

}  // namespace sim

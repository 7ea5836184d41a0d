#include "sim/boards/cnrom_board.h"

namespace sim {

CnromBoard::CnromBoard(const InesImage& image, size_t prgRamSize) : RomBoard(image, 8192, prgRamSize) {}

size_t CnromBoard::prgOffset(uint16_t address) const {
  return (address - 0x8000u) % prgSize();
}

size_t CnromBoard::chrOffset(uint16_t address) const {
  return bankOffset(chrSize(), 0x2000, latch_, address);
}

}  // namespace sim

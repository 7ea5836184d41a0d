#include "sim/boards/nrom_board.h"

namespace sim {

NromBoard::NromBoard(const InesImage& image, size_t prgRamSize) : RomBoard(image, 8192, prgRamSize) {}

size_t NromBoard::prgOffset(uint16_t address) const {
  return (address - 0x8000u) % prgSize();
}

}  // namespace sim

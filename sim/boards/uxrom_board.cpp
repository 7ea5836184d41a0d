#include "sim/boards/uxrom_board.h"

namespace sim {

UxromBoard::UxromBoard(const InesImage& image, size_t prgRamSize) : RomBoard(image, 8192, prgRamSize) {}

size_t UxromBoard::prgOffset(uint16_t address) const {
  const unsigned bank = address < 0xC000 ? latch_ : unsigned(prgSize() / 0x4000 - 1);
  return bankOffset(prgSize(), 0x4000, bank, address);
}

}  // namespace sim

#include "sim/boards/flash_nrom_board.h"

#include <algorithm>

namespace sim {

namespace {

std::vector<uint8_t> chipContents(const std::vector<uint8_t>& image, size_t size, bool blank) {
  std::vector<uint8_t> cells(size, 0xFF);
  if (!blank) std::copy_n(image.begin(), std::min(image.size(), size), cells.begin());
  return cells;
}

}  // namespace

FlashNromBoard::FlashNromBoard(const InesImage& image, EraseTiming timing, bool blank)
    : prg_(chipContents(image.prg, image.prg.size() > 0x4000 ? 0x8000 : 0x4000, blank), timing),
      chr_(chipContents(image.chr, 0x2000, blank), timing) {}

uint8_t FlashNromBoard::cpuRead(uint16_t address) {
  if (address < 0x8000) return 0xFF;
  return prg_.read((address - 0x8000u) % prg_.size());
}

void FlashNromBoard::cpuWriteFlash(uint16_t address, uint8_t value) {
  if (address >= 0x8000) prg_.write((address - 0x8000u) % prg_.size(), value);
}

uint8_t FlashNromBoard::ppuRead(uint16_t address) {
  address &= 0x3FFF;
  return address < 0x2000 ? chr_.read(address) : 0xFF;
}

void FlashNromBoard::ppuWrite(uint16_t address, uint8_t value) {
  address &= 0x3FFF;
  if (address < 0x2000) chr_.write(address, value);
}

}  // namespace sim

#include "sim/boards/mmc5_board.h"

namespace sim {

Mmc5Board::Mmc5Board(const InesImage& image)
    : RomBoard(image, 8192, image.battery ? ramSizeOf(image) : 0), hasRam_(image.battery),
      ramSize_(image.battery ? ramSizeOf(image) : 0),
      exram_(1024, 0) {
  powerOn();
}

void Mmc5Board::powerOn() {
  prgMode_ = 3;
  chrMode_ = protect1_ = protect2_ = exramMode_ = 0;
  for (uint8_t& r : prg_) r = 0;
  prg_[4] = 0xFF;
  for (uint16_t& r : chrA_) r = 0;
  for (uint16_t& r : chrB_) r = 0;
  lastSetB_ = false;
  chrUpper_ = multiplicand_ = multiplier_ = 0;
}

uint8_t Mmc5Board::slotBank(unsigned slot) const {
  if (slot == 0) return prg_[0] & 0x7F;  // $6000: always RAM
  const unsigned s = slot - 1;            // $8000, $A000, $C000, $E000
  const uint8_t last = prg_[4] | 0x80;     // $5117 is always ROM
  switch (prgMode_) {
    case 0: return uint8_t(0x80 | (prg_[4] & 0x7C) | s);
    case 1: return s < 2 ? uint8_t((prg_[2] & 0xFE) | s) : uint8_t((last & 0xFE) | (s & 1));
    case 2:
      if (s < 2) return uint8_t((prg_[2] & 0xFE) | s);
      return s == 2 ? prg_[3] : last;
    default: return s < 3 ? prg_[1 + s] : last;
  }
}

size_t Mmc5Board::ramSizeOf(const InesImage& image) {
  const size_t stated = image.batteryRamSize;
  return stated == 16384 || stated == 32768 ? stated : 8192;
}

// Bank bit 2 selects the chip. 16 KiB are two 8 KiB chips (banks 0-3 the
// first, 4-7 the second); one chip of 8 or 32 KiB takes bits 0-1 and shows
// again for banks 4-7.
size_t Mmc5Board::ramOffset(uint8_t bank, uint16_t address) const {
  if (ramSize_ == 16384) return ((bank >> 2) & 1) * 0x2000 + (address & 0x1FFF);
  return bankOffset(8192 * 8, 0x2000, bank & 7, address);
}

bool Mmc5Board::cpuDrives(uint16_t address) const {
  if (address >= 0x5C00 && address < 0x6000) return exramMode_ >= 2;
  if (address == 0x5205 || address == 0x5206) return true;
  if (address < 0x6000) return false;
  const uint8_t bank = slotBank((address - 0x6000) >> 13);
  const bool rom = address >= 0x8000 && (bank & 0x80);
  return rom || ramAnswers(bank);
}

uint8_t Mmc5Board::cpuRead(uint16_t address) {
  if (address >= 0x5C00 && address < 0x6000) return exramMode_ >= 2 ? exram_[address - 0x5C00] : 0xFF;
  if (address == 0x5205) return uint8_t(multiplicand_ * multiplier_);
  if (address == 0x5206) return uint8_t((multiplicand_ * multiplier_) >> 8);
  if (address < 0x6000) return 0xFF;
  const uint8_t bank = slotBank((address - 0x6000) >> 13);
  if (address >= 0x8000 && (bank & 0x80)) return RomBoard::cpuRead(address);
  std::vector<uint8_t>& ram = prgRam();
  return ramAnswers(bank) ? ram[ramOffset(bank, address) % ram.size()] : 0xFF;
}

void Mmc5Board::cpuWrite(uint16_t address, uint8_t value) {
  if (address >= 0x5C00 && address < 0x6000) {
    if (exramMode_ == 2)
      exram_[address - 0x5C00] = value;
    else if (exramMode_ < 2)
      exram_[address - 0x5C00] = 0;  // outside rendering
    return;
  }
  if (address >= 0x6000) {
    const uint8_t bank = slotBank((address - 0x6000) >> 13);
    std::vector<uint8_t>& ram = prgRam();
    if ((address < 0x8000 || !(bank & 0x80)) && ramAnswers(bank) && ramWritesAllowed())
      ram[ramOffset(bank, address) % ram.size()] = value;
    return;
  }
  switch (address) {
    case 0x5100: prgMode_ = value & 3; break;
    case 0x5101: chrMode_ = value & 3; break;
    case 0x5102: protect1_ = value & 3; break;
    case 0x5103: protect2_ = value & 3; break;
    case 0x5104: exramMode_ = value & 3; break;
    case 0x5130: chrUpper_ = value & 3; break;
    case 0x5205: multiplicand_ = value; break;
    case 0x5206: multiplier_ = value; break;
    default:
      if (address >= 0x5113 && address <= 0x5117) {
        prg_[address - 0x5113] = value;
      } else if (address >= 0x5120 && address <= 0x5127) {
        chrA_[address - 0x5120] = uint16_t(chrUpper_ << 8 | value);
        lastSetB_ = false;
      } else if (address >= 0x5128 && address <= 0x512B) {
        chrB_[address - 0x5128] = uint16_t(chrUpper_ << 8 | value);
        lastSetB_ = true;
      }
      break;
  }
}

size_t Mmc5Board::prgOffset(uint16_t address) const {
  return bankOffset(prgSize(), 0x2000, slotBank((address - 0x6000) >> 13) & 0x7F, address);
}

size_t Mmc5Board::chrOffset(uint16_t address) const {
  // The register of each window: set A indexes 0-7, set B 0-3 (repeated
  // for $1000-$1FFF).
  static const uint8_t kRegA[4][8] = {{7, 7, 7, 7, 7, 7, 7, 7},
                                      {3, 3, 3, 3, 7, 7, 7, 7},
                                      {1, 1, 3, 3, 5, 5, 7, 7},
                                      {0, 1, 2, 3, 4, 5, 6, 7}};
  static const uint8_t kRegB[4][4] = {{3, 3, 3, 3}, {3, 3, 3, 3}, {1, 1, 3, 3}, {0, 1, 2, 3}};
  static const size_t kBankSize[4] = {0x2000, 0x1000, 0x800, 0x400};
  const unsigned unit = address >> 10;  // 0-7
  const uint16_t bank = lastSetB_ ? chrB_[kRegB[chrMode_][unit & 3]] : chrA_[kRegA[chrMode_][unit]];
  return bankOffset(chrSize(), kBankSize[chrMode_], bank, address);
}

}  // namespace sim

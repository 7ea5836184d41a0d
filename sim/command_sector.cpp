#include "sim/command_sector.h"

namespace sim {

uint16_t computeSectorCrc(const uint8_t* sector) {
  // Bit by bit: the reader checks one sector at a time, speed is not a concern.
  uint16_t crc = 0;
  for (size_t i = 0; i < kSectorBytes - 2; ++i) {
    crc ^= static_cast<uint16_t>(sector[i] << 8);
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
  }
  return crc;
}

uint16_t storedSectorCrc(const uint8_t* sector) {
  return static_cast<uint16_t>((sector[kSectorBytes - 2] << 8) | sector[kSectorBytes - 1]);
}

}  // namespace sim

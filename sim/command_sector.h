#pragma once

// The 512-byte command sector as the reader receives it: marker 0x5A, command
// family, command code, parameters, and a CRC-16/XMODEM over bytes 0..509
// stored big-endian in bytes 510..511.

#include <cstddef>
#include <cstdint>

namespace sim {

constexpr size_t kSectorBytes = 512;
constexpr uint8_t kSectorMarker = 0x5A;
constexpr uint8_t kBusFamily = 0x0E;
constexpr uint8_t kServiceFamily = 0xF0;

// CRC-16/XMODEM (polynomial 0x1021, initial value 0) over bytes 0..509.
uint16_t computeSectorCrc(const uint8_t* sector);
// The CRC the sender stored in bytes 510..511.
uint16_t storedSectorCrc(const uint8_t* sector);

inline uint16_t readLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t readLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace sim

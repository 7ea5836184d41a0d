#pragma once

// Helpers for filling the parameter bytes of command sectors. Bytes 0, 510
// and 511 (marker and CRC) are stamped by sendCommand().

#include <cstdint>
#include <vector>

#include "device/mailbox_transport.h"

// A zero-filled batch of whole sectors.
class CommandBatch {
 public:
  explicit CommandBatch(int sectors) : bytes_(static_cast<size_t>(sectors) * kSectorSize, 0) {}
  uint8_t* sector(int index) { return bytes_.data() + static_cast<size_t>(index) * kSectorSize; }
  // Writes the first `sectors` sectors as one CMD.CMD; returns the count.
  int send(int sectors) { return sendCommand(bytes_.data(), sectors * kSectorSize); }

 private:
  std::vector<uint8_t> bytes_;
};

inline void putLe16(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value & 0xFF);
  at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

inline void putLe32(uint8_t* at, uint32_t value) {
  putLe16(at, value & 0xFFFF);
  putLe16(at + 2, value >> 16);
}

#pragma once

// The reader's side of the flash data cipher: the first 8 bytes of every
// PrgFlash/ChrFlash chunk arrive enciphered with Blowfish (ECB, 16 rounds)
// under the first 8 bytes of the key the reader handed out with DeviceKey.
// Each block's two 32-bit halves are taken little-endian: the left half is
// bytes 0..3 with byte 0 least significant, the right half bytes 4..7.

#include <openssl/blowfish.h>

#include <cstdint>

namespace sim {

class FlashDecipher {
 public:
  void setKey(const uint8_t key[8]);
  // Deciphers one 8-byte block in place.
  void decipherBlock(uint8_t block[8]) const;

 private:
  BF_KEY schedule_{};
};

}  // namespace sim

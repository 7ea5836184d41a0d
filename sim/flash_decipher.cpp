#include "sim/flash_decipher.h"

namespace sim {

namespace {

BF_LONG loadHalf(const uint8_t* p) {
  return static_cast<BF_LONG>(p[0]) | (static_cast<BF_LONG>(p[1]) << 8) |
         (static_cast<BF_LONG>(p[2]) << 16) | (static_cast<BF_LONG>(p[3]) << 24);
}

void storeHalf(BF_LONG value, uint8_t* p) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
}

}  // namespace

void FlashDecipher::setKey(const uint8_t key[8]) { BF_set_key(&schedule_, 8, key); }

void FlashDecipher::decipherBlock(uint8_t block[8]) const {
  BF_LONG halves[2] = {loadHalf(block), loadHalf(block + 4)};
  BF_decrypt(halves, &schedule_);
  storeHalf(halves[0], block);
  storeHalf(halves[1], block + 4);
}

}  // namespace sim

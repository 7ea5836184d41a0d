// The flash cipher: Blowfish from Nettle. The reader's key is arbitrary
// bytes, so the cipher must not refuse "weak" keys: Nettle's key setup only
// reports them (its result is ignored here) and enciphers with them all the
// same.
//
// Nettle is a small library that loads in a fraction of a millisecond, so
// the programs that link the device link (a dump needs no cipher) do not pay
// for a large cryptography library at every start.
#include <nettle/blowfish.h>

#include <algorithm>

#include "device/bus_commands.h"

namespace {

blowfish_ctx flashKey;
bool keyed = false;

// The reader takes each 32-bit half of a block least significant byte
// first; Nettle reads the halves most significant byte first.
void swapHalves(uint8_t* block) {
  std::reverse(block, block + 4);
  std::reverse(block + 4, block + 8);
}

}  // namespace

void setFlashKey(const uint8_t key[8]) {
  // 0 for a weak key, which enciphers all the same.
  (void)blowfish_set_key(&flashKey, 8, key);
  keyed = true;
}

void encipherFlashBlocks(uint8_t* bytes, int length) {
  if (!keyed) {
    // Every flash run keys the cipher first; should a block come before any
    // key, it is enciphered under eight zero bytes rather than an empty table.
    const uint8_t zeroKey[8] = {};
    setFlashKey(zeroKey);
  }
  for (int at = 0; at + 8 <= length; at += 8) {
    uint8_t* block = bytes + at;
    swapHalves(block);
    blowfish_encrypt(&flashKey, BLOWFISH_BLOCK_SIZE, block, block);
    swapHalves(block);
  }
}

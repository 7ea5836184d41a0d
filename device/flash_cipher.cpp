// The flash cipher: Blowfish from OpenSSL's libcrypto. The reader's key is
// arbitrary bytes, so the cipher must not refuse "weak" keys; libcrypto's
// low-level Blowfish does not check keys at all.
//
// The low-level BF_* calls are marked deprecated since OpenSSL 3.0 in favour
// of EVP, whose Blowfish lives in the optional legacy provider. The low-level
// calls stay available and need no provider, so their deprecation warnings
// are switched off here.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

#include "device/bus_commands.h"

namespace {

BF_KEY flashKey;
bool keyed = false;

// The reader reads each half of a block least significant byte first.
BF_LONG loadHalf(const uint8_t* at) {
  return static_cast<BF_LONG>(at[0]) | static_cast<BF_LONG>(at[1]) << 8 |
         static_cast<BF_LONG>(at[2]) << 16 | static_cast<BF_LONG>(at[3]) << 24;
}

void storeHalf(uint8_t* at, BF_LONG half) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>((half >> (8 * i)) & 0xFF);
}

}  // namespace

void setFlashKey(const uint8_t key[8]) {
  BF_set_key(&flashKey, 8, key);
  keyed = true;
}

void encipherFlashBlocks(uint8_t* bytes, int length) {
  if (!keyed) {
    // Every flash run keys the cipher first; should a block come before any
    // key, it is enciphered under eight zero bytes rather than an empty table.
    const uint8_t zeroKey[8] = {};
    setFlashKey(zeroKey);
  }
  for (int at = 0; at < length; at += 8) {
    BF_LONG block[2] = {loadHalf(bytes + at), loadHalf(bytes + at + 4)};
    BF_encrypt(block, &flashKey);
    storeHalf(bytes + at, block[0]);
    storeHalf(bytes + at + 4, block[1]);
  }
}

#include "tests/operations/synthetic_image.h"

namespace {

uint8_t mix(uint32_t value) {
  value ^= value >> 16;
  value *= 0x7FEB352Du;
  value ^= value >> 15;
  value *= 0x846CA68Bu;
  value ^= value >> 16;
  return static_cast<uint8_t>(value);
}

}  // namespace

QByteArray syntheticImage(int mapper, int prgSize, int chrSize, bool vertical, bool battery, uint32_t seed) {
  QByteArray image(16 + prgSize + chrSize, '\0');
  image[0] = 'N';
  image[1] = 'E';
  image[2] = 'S';
  image[3] = 0x1A;
  image[4] = char(prgSize / 16384);
  image[5] = char(chrSize / 8192);
  image[6] = char(((mapper & 0x0F) << 4) | (vertical ? 1 : 0) | (battery ? 2 : 0));
  image[7] = char(mapper & 0xF0);
  // Counts above 255 units: NES 2.0, the counts' high nibbles in byte 9
  // and, without CHR ROM, 8 KiB of CHR RAM in byte 11.
  if (prgSize / 16384 > 0xFF || chrSize / 8192 > 0xFF) {
    image[7] = char(image[7] | 0x08);
    image[9] = char((((chrSize / 8192) >> 8) & 0x0F) << 4 | (((prgSize / 16384) >> 8) & 0x0F));
    if (chrSize == 0) image[11] = 0x07;
  }
  for (int i = 0; i < prgSize; ++i) image[16 + i] = char(mix(seed * 0x10001u + uint32_t(i)));
  for (int i = 0; i < chrSize; ++i) image[16 + prgSize + i] = char(mix(seed * 0x10001u + 0x80000000u + uint32_t(i)));
  return image;
}

QByteArray syntheticSave(int size, uint32_t seed) {
  QByteArray save(size, '\0');
  for (int i = 0; i < size; ++i) save[i] = char(mix(seed * 0x3779u + 0x40000000u + uint32_t(i)));
  return save;
}

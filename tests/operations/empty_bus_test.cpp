// Which parts of a RAM image are an empty bus: a board answers nothing
// there, so each byte shows its address's high byte.

#include <gtest/gtest.h>

#include "operations/ram_passes.h"

namespace {

struct Image {
  std::vector<uint8_t> bytes;
  std::vector<uint16_t> addresses;
};

// `kib` kilobytes read from $6000 on, repeating every 8 KiB; the pieces
// listed in `empty` are empty bus, the others hold `fill`.
Image imageOf(size_t kib, std::vector<size_t> empty, uint8_t fill) {
  Image image;
  for (size_t i = 0; i < kib * 1024; ++i) {
    const auto address = static_cast<uint16_t>(0x6000 + i % 0x2000);
    const bool open = std::find(empty.begin(), empty.end(), i / 1024) != empty.end();
    image.addresses.push_back(address);
    image.bytes.push_back(open ? static_cast<uint8_t>(address >> 8) : fill);
  }
  return image;
}

TEST(EmptyBus, StretchesOfWholeKilobytesAreNamed) {
  struct Case {
    const char* what;
    Image image;
    const char* stretches;
  };
  const Case cases[] = {
      {"the second half of 16 KiB", imageOf(16, {8, 9, 10, 11, 12, 13, 14, 15}, 0x00), "0x2000-0x3FFF"},
      {"two stretches", imageOf(8, {1, 2, 6}, 0x00), "0x0400-0x0BFF, 0x1800-0x1BFF"},
      {"all of it", imageOf(2, {0, 1}, 0x00), "0x0000-0x07FF"},
      // A save may well hold kilobytes of FF or of zeros; only the address
      // pattern is an empty bus.
      {"FF and zeros", imageOf(8, {}, 0xFF), ""},
      {"1 KiB or less is not looked at", imageOf(1, {0}, 0x00), ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(emptyBusStretches(c.image.bytes, c.image.addresses).toStdString(), c.stretches) << c.what;

  // Less than a kilobyte of the pattern is no stretch.
  Image almost = imageOf(8, {3}, 0x00);
  almost.bytes[3 * 1024 + 500] ^= 1;
  EXPECT_EQ(emptyBusStretches(almost.bytes, almost.addresses).toStdString(), "");
}

}  // namespace

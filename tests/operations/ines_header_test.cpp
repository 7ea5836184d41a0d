// The iNES header a Dump writes.

#include <gtest/gtest.h>

#include <array>

#include "operations/ines_header.h"

namespace {

struct HeaderCase {
  const char* name;
  int prg, chr, mapper, mirroring;
  uint8_t byte4, byte5, byte6, byte7, byte9, byte11;
};

const HeaderCase kCases[] = {
    {"mapper 71 vertical", 0x40000, 0, 71, 2, 16, 0, 0x71, 0x40, 0, 0},
    {"four-screen sets bit 3 only", 0x8000, 0x2000, 4, 4, 2, 1, 0x48, 0x00, 0, 0},
    {"set by the mapper", 0x8000, 0x2000, 1, 0, 2, 1, 0x10, 0x00, 0, 0},
    {"horizontal", 0x8000, 0x2000, 1, 1, 2, 1, 0x10, 0x00, 0, 0},
    {"no CHR", 0x20000, 0, 2, 2, 8, 0, 0x21, 0x00, 0, 0},
    {"sizes truncate", 0x6000, 0x3000, 0, 0, 1, 1, 0x00, 0x00, 0, 0},
    {"255 units still fit iNES", 255 * 0x4000, 255 * 0x2000, 45, 0, 0xFF, 0xFF, 0xD0, 0x20, 0, 0},
    // More than 255 units: NES 2.0 with the high nibbles in byte 9, so a
    // 4 MiB multicart does not read as 0 KiB of PRG.
    {"4 MiB PRG, 2 MiB CHR", 4096 * 1024, 2048 * 1024, 45, 2, 0x00, 0x00, 0xD1, 0x28, 0x11, 0},
    {"4 MiB PRG with CHR RAM", 4096 * 1024, 0, 45, 0, 0x00, 0x00, 0xD0, 0x28, 0x01, 0x07},
    {"16 MiB PRG", 16384 * 1024, 8192, 176, 0, 0x00, 0x01, 0x00, 0xB8, 0x04, 0},
    {"CHR alone above 255 units", 0x8000, 4096 * 1024, 45, 0, 0x02, 0x00, 0xD0, 0x28, 0x20, 0},
    {"mapper keeps its low 8 bits", 0x8000, 0x2000, 0x1FE, 2, 2, 1, 0xE1, 0xF0, 0, 0},
};

}  // namespace

TEST(InesHeader, FieldsFromTheRequest) {
  for (const HeaderCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::array<uint8_t, 16> header;
    header.fill(0xCC);
    writeInesHeader(header.data(), c.prg, c.chr, c.mapper, c.mirroring);
    EXPECT_EQ(header[0], 'N');
    EXPECT_EQ(header[1], 'E');
    EXPECT_EQ(header[2], 'S');
    EXPECT_EQ(header[3], 0x1A);
    EXPECT_EQ(header[4], c.byte4);
    EXPECT_EQ(header[5], c.byte5);
    EXPECT_EQ(header[6], c.byte6);
    EXPECT_EQ(header[7], c.byte7);
    EXPECT_EQ(header[9], c.byte9);
    EXPECT_EQ(header[11], c.byte11);
    for (int i : {8, 10, 12, 13, 14, 15}) EXPECT_EQ(header[i], 0) << i;
  }
}

// The counts reach 0xEFF units; a high nibble of 0xF would be read as the
// exponent form, so larger sizes are refused before a Dump starts.
TEST(InesHeader, HoldsSizesUpTo0xEFFUnits) {
  EXPECT_TRUE(inesHeaderHolds(0xEFF * 16384, 0xEFF * 8192));
  EXPECT_TRUE(inesHeaderHolds(16384 * 1024, 0));
  EXPECT_FALSE(inesHeaderHolds(0xF00 * 16384, 0));
  EXPECT_FALSE(inesHeaderHolds(0x8000, 0xF00 * 8192));
  EXPECT_FALSE(inesHeaderHolds(-1, 0));
}

TEST(InesHeader, FlashSizesComeFromBytes4And5) {
  std::array<uint8_t, 16> header{};
  header[4] = 0xFF;
  header[5] = 3;
  header[6] = 0xFF;  // nothing else is looked at
  EXPECT_EQ(inesPrgSize(header.data()), 255 * 16384);
  EXPECT_EQ(inesChrSize(header.data()), 3 * 8192);
}

// The iNES header a Dump writes.

#include <gtest/gtest.h>

#include <array>

#include "operations/ines_header.h"

namespace {

struct HeaderCase {
  const char* name;
  int prg, chr, mapper, mirroring;
  uint8_t byte4, byte5, byte6, byte7;
};

const HeaderCase kCases[] = {
    {"mapper 71 vertical", 0x40000, 0, 71, 2, 16, 0, 0x71, 0x40},
    {"four-screen sets bit 3 only", 0x8000, 0x2000, 4, 4, 2, 1, 0x48, 0x00},
    {"set by the mapper", 0x8000, 0x2000, 1, 0, 2, 1, 0x10, 0x00},
    {"horizontal", 0x8000, 0x2000, 1, 1, 2, 1, 0x10, 0x00},
    {"no CHR", 0x20000, 0, 2, 2, 8, 0, 0x21, 0x00},
    {"sizes truncate", 0x6000, 0x3000, 0, 0, 1, 1, 0x00, 0x00},
    {"sizes keep their low 8 bits", 256 * 0x4000 + 0x4000, 256 * 0x2000, 0, 0, 1, 0, 0x00, 0x00},
    {"mapper keeps its low 8 bits", 0x8000, 0x2000, 0x1FE, 2, 2, 1, 0xE1, 0xF0},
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
    for (int i = 8; i < 16; ++i) EXPECT_EQ(header[i], 0) << i;
  }
}

TEST(InesHeader, FlashSizesComeFromBytes4And5) {
  std::array<uint8_t, 16> header{};
  header[4] = 0xFF;
  header[5] = 3;
  header[6] = 0xFF;  // nothing else is looked at
  EXPECT_EQ(inesPrgSize(header.data()), 255 * 16384);
  EXPECT_EQ(inesChrSize(header.data()), 3 * 8192);
}

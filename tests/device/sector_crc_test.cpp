#include <gtest/gtest.h>

#include <cstring>

#include "device/mailbox_transport.h"
#include "device/sector_crc.h"

TEST(SectorCrc, CheckValueOfTheXmodemVariant) {
  const char* text = "123456789";
  EXPECT_EQ(crc16Xmodem(reinterpret_cast<const uint8_t*>(text), std::strlen(text)), 0x31C3);
}

TEST(SectorCrc, EmptySectorWithMarker) {
  uint8_t sector[kSectorSize] = {0x5A};
  EXPECT_EQ(sectorCrc(sector), 0x0ACA);
}

TEST(SectorCrc, CoversMarkerAndParametersButNotItself) {
  uint8_t sector[kSectorSize] = {0x5A};
  sector[510] = 0x12;
  sector[511] = 0x34;
  EXPECT_EQ(sectorCrc(sector), 0x0ACA);
  sector[509] = 1;
  EXPECT_NE(sectorCrc(sector), 0x0ACA);
  sector[509] = 0;
  sector[0] = 0;
  EXPECT_EQ(sectorCrc(sector), 0x0000);
}

// Eight bytes are folded in at a time: every length and every byte position
// must give what the polynomial gives bit by bit.
TEST(SectorCrc, AgreesWithTheBitwiseDefinitionAtEveryLength) {
  uint8_t data[64];
  uint32_t seed = 12345;
  for (uint8_t& byte : data) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(seed >> 16);
  }
  for (size_t length = 0; length <= sizeof data; ++length) {
    uint16_t bitwise = 0;
    for (size_t i = 0; i < length; ++i) {
      bitwise ^= static_cast<uint16_t>(data[i] << 8);
      for (int bit = 0; bit < 8; ++bit)
        bitwise = static_cast<uint16_t>((bitwise & 0x8000) ? (bitwise << 1) ^ 0x1021 : bitwise << 1);
    }
    EXPECT_EQ(crc16Xmodem(data, length), bitwise) << "length " << length;
  }
}

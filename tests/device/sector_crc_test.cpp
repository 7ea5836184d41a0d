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

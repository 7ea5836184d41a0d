// PRG RAM at $6000-$7FFF: where it exists, and the enable and protect bits
// of MMC3 and MMC1.

#include <gtest/gtest.h>

#include "sim/boards/board_factory.h"
#include "synthetic_image.h"

namespace sim {
namespace {

using testing::syntheticImage;

std::unique_ptr<Board> board(unsigned mapper, size_t prgKiB, size_t chrKiB, bool battery) {
  std::string error;
  auto b = createBoard(syntheticImage(mapper, prgKiB, chrKiB, battery), BoardOptions{}, error);
  EXPECT_TRUE(b) << error;
  return b;
}

TEST(Mmc3Ram, DisabledAtPowerOnThenEnabledAndProtectedThroughA001) {
  auto b = board(4, 128, 128, true);
  ASSERT_TRUE(b);
  // Disabled: open bus, writes lost.
  EXPECT_FALSE(b->cpuDrives(0x6000));
  b->cpuWrite(0x6000, 0x11);

  b->cpuWrite(0xA001, 0x80);  // enabled, writable
  EXPECT_TRUE(b->cpuDrives(0x6000));
  EXPECT_TRUE(b->cpuDrives(0x7FFF));
  EXPECT_EQ(b->cpuRead(0x6000), 0x00) << "the write while disabled must not have landed";
  b->cpuWrite(0x6000, 0x22);
  b->cpuWrite(0x7FFF, 0x33);
  EXPECT_EQ(b->cpuRead(0x6000), 0x22);
  EXPECT_EQ(b->cpuRead(0x7FFF), 0x33);

  b->cpuWrite(0xA001, 0xC0);  // enabled, write-protected
  b->cpuWrite(0x6000, 0x44);
  EXPECT_EQ(b->cpuRead(0x6000), 0x22);

  b->cpuWrite(0xBFFF, 0x00);  // $A001's range: disabled again
  EXPECT_FALSE(b->cpuDrives(0x6000));

  b->cpuWrite(0xA001, 0x80);
  EXPECT_EQ(b->cpuRead(0x7FFF), 0x33) << "disabling keeps the contents";
  ASSERT_NE(b->batteryRam(), nullptr);
  EXPECT_EQ((*b->batteryRam())[0], 0x22);
  EXPECT_EQ((*b->batteryRam())[0x1FFF], 0x33);
}

TEST(Mmc3Ram, EvenAddressesOfA000DoNotTouchTheRamControl) {
  auto b = board(4, 128, 128, true);
  ASSERT_TRUE(b);
  b->cpuWrite(0xA000, 0x80);
  EXPECT_FALSE(b->cpuDrives(0x6000));
}

TEST(Mmc1Ram, PrgBankBitFourDisablesTheRam) {
  auto b = board(1, 128, 128, true);
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->cpuDrives(0x6000)) << "enabled at power-on";
  b->cpuWrite(0x6123, 0x5A);
  EXPECT_EQ(b->cpuRead(0x6123), 0x5A);
  for (int bit = 0; bit < 5; ++bit) b->cpuWrite(0xE000, (0x10 >> bit) & 1);
  EXPECT_FALSE(b->cpuDrives(0x6123));
  b->cpuWrite(0x6123, 0x00);
  for (int bit = 0; bit < 5; ++bit) b->cpuWrite(0xE000, 0);
  EXPECT_EQ(b->cpuRead(0x6123), 0x5A);
}

TEST(Mmc1aRam, PrgBankBitFourLeavesTheRamOn) {
  auto b = board(155, 128, 128, true);
  ASSERT_TRUE(b);
  for (int bit = 0; bit < 5; ++bit) b->cpuWrite(0xE000, (0x10 >> bit) & 1);
  EXPECT_TRUE(b->cpuDrives(0x6123));
  b->cpuWrite(0x6123, 0x5A);
  EXPECT_EQ(b->cpuRead(0x6123), 0x5A);
}

TEST(Ss88006Ram, OffAtPowerOnThenEnabledAndWriteProtectedThrough9002) {
  auto b = board(18, 128, 128, true);
  ASSERT_TRUE(b);
  EXPECT_FALSE(b->cpuDrives(0x6000));
  b->cpuWrite(0x9002, 0x03);  // enabled, writable
  b->cpuWrite(0x6000, 0x22);
  EXPECT_EQ(b->cpuRead(0x6000), 0x22);
  b->cpuWrite(0x9002, 0x01);  // enabled, write-protected
  EXPECT_TRUE(b->cpuDrives(0x7FFF));
  b->cpuWrite(0x6000, 0x44);
  EXPECT_EQ(b->cpuRead(0x6000), 0x22);
  b->cpuWrite(0x9003, 0x00);  // the pair's other address is not the RAM control
  EXPECT_TRUE(b->cpuDrives(0x6000));
  b->cpuWrite(0x9002, 0x02);  // disabled
  EXPECT_FALSE(b->cpuDrives(0x6000));
}

TEST(PrgRam, BatteryFlagDecidesWhetherItIsBatteryRam) {
  const struct {
    unsigned mapper;
    bool battery;
    bool ramAt6000;
    bool batteryRam;
  } cases[] = {
      {0, false, false, false}, {0, true, true, true},   {2, true, true, true},
      {1, false, true, false},  {1, true, true, true},   {4, false, true, false},
      {21, false, false, false}, {23, true, true, true},  {79, true, false, false}, {206, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("mapper " + std::to_string(c.mapper) + (c.battery ? " with battery" : " without battery"));
    auto b = board(c.mapper, 32, 8, c.battery);
    ASSERT_TRUE(b);
    b->cpuWrite(0xA001, 0x80);  // MMC3's enable; a UxROM bank switch, an MMC1 shift
    EXPECT_EQ(b->cpuDrives(0x6000), c.ramAt6000);
    EXPECT_EQ(b->batteryRam() != nullptr, c.batteryRam);
    if (c.batteryRam) {
      EXPECT_EQ(b->batteryRam()->size(), 8192u);
    }
  }
}

}  // namespace
}  // namespace sim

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

TEST(Fme7Ram, CommandEightMapsRomRamOrNothingAt6000) {
  const InesImage image = syntheticImage(69, 128, 128, true);
  std::string error;
  auto b = createBoard(image, BoardOptions{}, error);
  ASSERT_TRUE(b) << error;
  EXPECT_TRUE(b->cpuDrives(0x6000));
  EXPECT_EQ(b->cpuRead(0x6003), image.prg[3]) << "PRG ROM bank 0 at power-on";
  b->cpuWrite(0x8000, 8);
  b->cpuWrite(0xA000, 0x05);
  EXPECT_EQ(b->cpuRead(0x7FFF), image.prg[6 * 8 * 1024 - 1]);
  b->cpuWrite(0x6000, 0x11);  // ROM: lost
  b->cpuWrite(0xA000, 0x40);  // RAM mapped, not enabled: open bus
  EXPECT_FALSE(b->cpuDrives(0x6000));
  b->cpuWrite(0x6000, 0x22);
  b->cpuWrite(0xA000, 0xC0);  // RAM mapped and enabled
  EXPECT_TRUE(b->cpuDrives(0x6000));
  EXPECT_EQ(b->cpuRead(0x6000), 0x00);
  b->cpuWrite(0x6000, 0x33);
  EXPECT_EQ(b->cpuRead(0x6000), 0x33);
  ASSERT_NE(b->batteryRam(), nullptr);
  EXPECT_EQ(b->batteryRam()->size(), 8192u);
}

TEST(X1005Ram, ChipRamAnswersOnlyAfterA3) {
  auto b = board(80, 128, 128, true);
  ASSERT_TRUE(b);
  EXPECT_FALSE(b->cpuDrives(0x7F00));
  b->cpuWrite(0x7EF8, 0xA3);
  EXPECT_TRUE(b->cpuDrives(0x7F00));
  b->cpuWrite(0x7F05, 0x5A);
  EXPECT_EQ(b->cpuRead(0x7F85), 0x5A) << "128 bytes, seen twice";
  EXPECT_FALSE(b->cpuDrives(0x6000)) << "no RAM outside the chip";
  b->cpuWrite(0x7EF9, 0xA2);  // the register's mirror, another value: off
  EXPECT_FALSE(b->cpuDrives(0x7F05));
  b->cpuWrite(0x7F05, 0x00);
  b->cpuWrite(0x7EF9, 0xA3);
  EXPECT_EQ(b->cpuRead(0x7F05), 0x5A);
  ASSERT_NE(b->batteryRam(), nullptr);
  EXPECT_EQ(b->batteryRam()->size(), 128u);
}

TEST(Namco175Ram, TwoKiBMirroredAndSwitchedByC000) {
  InesImage image = syntheticImage(210, 128, 128, true);
  for (unsigned submapper : {0u, 1u, 2u}) {
    SCOPED_TRACE("submapper " + std::to_string(submapper));
    image.submapper = submapper;
    std::string error;
    auto b = createBoard(image, BoardOptions{}, error);
    ASSERT_TRUE(b) << error;
    b->cpuWrite(0xC000, 0x01);
    if (submapper == 2) {  // Namco 340: no RAM
      EXPECT_FALSE(b->cpuDrives(0x6000));
      EXPECT_EQ(b->batteryRam(), nullptr);
      continue;
    }
    b->cpuWrite(0x6001, 0x77);
    EXPECT_EQ(b->cpuRead(0x7801), 0x77);
    b->cpuWrite(0xC7FF, 0x00);
    EXPECT_FALSE(b->cpuDrives(0x6001));
    ASSERT_NE(b->batteryRam(), nullptr);
    EXPECT_EQ(b->batteryRam()->size(), 2048u);
  }
}

TEST(Namco163Ram, F800GuardsEachQuarterOfThePrgRam) {
  auto b = board(19, 128, 128, true);
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->cpuDrives(0x6000)) << "readable, but write-protected at power-on";
  b->cpuWrite(0x6000, 0x11);
  EXPECT_EQ(b->cpuRead(0x6000), 0x00);
  b->cpuWrite(0xF800, 0x42);  // writes allowed except in $6800-$6FFF
  for (uint16_t a : {0x6000, 0x6800, 0x7000, 0x7FFF}) b->cpuWrite(a, 0x22);
  EXPECT_EQ(b->cpuRead(0x6000), 0x22);
  EXPECT_EQ(b->cpuRead(0x6800), 0x00);
  EXPECT_EQ(b->cpuRead(0x7FFF), 0x22);
  b->cpuWrite(0xFFFF, 0x50);  // bits 4-7 not 0100: all protected
  b->cpuWrite(0x7000, 0x33);
  EXPECT_EQ(b->cpuRead(0x7000), 0x22);
}

TEST(Namco163Ram, InternalRamThroughThePortWithAutoIncrement) {
  auto b = board(19, 128, 128, false);
  ASSERT_TRUE(b);
  b->cpuWrite(0xF800, 0x80 | 0x7E);  // address $7E, auto-increment
  for (uint8_t v : {0xA1, 0xA2, 0xA3}) b->cpuWrite(0x4800, v);  // $7E, $7F, then wraps to $00
  b->cpuWrite(0xF800, 0x7F);          // address $7F, no increment
  EXPECT_EQ(b->cpuRead(0x4FFF), 0xA2);
  EXPECT_EQ(b->cpuRead(0x4800), 0xA2);
  b->cpuWrite(0xF800, 0x80);
  EXPECT_EQ(b->cpuRead(0x4800), 0xA3);
  EXPECT_EQ(b->cpuRead(0x4800), 0x00);
  EXPECT_FALSE(b->cpuDrives(0x6000)) << "no PRG RAM without a battery";
}

// Which memory the battery keeps: the chip's 128 bytes when a NES 2.0 header
// states no battery RAM (or 128 bytes, or submapper 1), else 8 KiB at $6000.
TEST(Namco163Ram, TheHeaderSaysWhetherTheChipRamOrThePrgRamIsKept) {
  struct Case {
    const char* name;
    bool battery;
    bool nes2;
    unsigned submapper;
    size_t statedRam;
    size_t kept;  // 0: nothing kept
  };
  const Case cases[] = {
      {"iNES 1.0, battery", true, false, 0, 0, 8192},
      {"iNES 1.0, no battery", false, false, 0, 0, 0},
      {"NES 2.0, battery, no battery RAM stated", true, true, 2, 0, 128},
      {"NES 2.0, battery, 128 bytes stated", true, true, 0, 128, 128},
      {"NES 2.0, battery, 8 KiB stated", true, true, 3, 8192, 8192},
      {"NES 2.0 submapper 1", true, true, 1, 0, 128},
      {"NES 2.0, no battery", false, true, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InesImage image = syntheticImage(19, 128, 128, c.battery);
    image.nes2 = c.nes2;
    image.submapper = c.submapper;
    image.batteryRamSize = c.statedRam;
    std::string error;
    auto b = createBoard(image, BoardOptions{}, error);
    ASSERT_TRUE(b) << error;
    EXPECT_EQ(b->cpuDrives(0x6000), c.kept == 8192);
    if (c.kept == 0) {
      EXPECT_EQ(b->batteryRam(), nullptr);
      continue;
    }
    ASSERT_NE(b->batteryRam(), nullptr);
    ASSERT_EQ(b->batteryRam()->size(), c.kept);
    if (c.kept == 128) {
      // What the port writes is what the battery keeps, and a power cycle
      // leaves it there.
      b->cpuWrite(0xF800, 0x80 | 0x05);
      b->cpuWrite(0x4800, 0x5A);
      b->powerOn();
      EXPECT_EQ((*b->batteryRam())[5], 0x5A);
      b->cpuWrite(0xF800, 0x05);
      EXPECT_EQ(b->cpuRead(0x4800), 0x5A);
    }
  }
}

TEST(Mmc5Ram, WritesNeedBothProtectRegistersAndRamCanSitInTheRomWindows) {
  auto b = board(5, 128, 128, true);
  ASSERT_TRUE(b);
  b->cpuWrite(0x6000, 0x11);
  EXPECT_EQ(b->cpuRead(0x6000), 0x00) << "locked at power-on";
  b->cpuWrite(0x5102, 2);
  b->cpuWrite(0x6000, 0x22);
  EXPECT_EQ(b->cpuRead(0x6000), 0x00) << "one register is not enough";
  b->cpuWrite(0x5103, 1);
  b->cpuWrite(0x6000, 0x33);
  EXPECT_EQ(b->cpuRead(0x6000), 0x33);
  b->cpuWrite(0x5114, 0x00);  // RAM bank 0 at $8000 (mode 3)
  EXPECT_EQ(b->cpuRead(0x8000), 0x33);
  b->cpuWrite(0x9FFF, 0x44);
  EXPECT_EQ(b->cpuRead(0x7FFF), 0x44);
  // The 8 KiB sit in the first of two RAM chips: banks 0-3 show them,
  // banks 4-7 the missing second chip.
  b->cpuWrite(0x5113, 0x03);
  EXPECT_EQ(b->cpuRead(0x6000), 0x33);
  b->cpuWrite(0x5113, 0x04);
  EXPECT_FALSE(b->cpuDrives(0x6000));
  b->cpuWrite(0x6000, 0x55);
  b->cpuWrite(0x5113, 0x00);
  EXPECT_EQ(b->cpuRead(0x6000), 0x33) << "a write to the missing chip reached the RAM";
  ASSERT_NE(b->batteryRam(), nullptr);
  EXPECT_EQ(b->batteryRam()->size(), 8192u);
}

TEST(Mmc5ExRam, CpuAccessDependsOnTheMode) {
  auto b = board(5, 128, 128, false);
  ASSERT_TRUE(b);
  EXPECT_FALSE(b->cpuDrives(0x5C00));
  b->cpuWrite(0x5104, 2);
  b->cpuWrite(0x5C10, 0x5A);
  EXPECT_EQ(b->cpuRead(0x5C10), 0x5A);
  b->cpuWrite(0x5104, 3);     // read-only
  b->cpuWrite(0x5C10, 0x00);
  EXPECT_EQ(b->cpuRead(0x5C10), 0x5A);
  b->cpuWrite(0x5205, 200);
  b->cpuWrite(0x5206, 100);
  EXPECT_EQ(b->cpuRead(0x5205) | b->cpuRead(0x5206) << 8, 20000);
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
      {9, true, false, false},   {10, true, true, true},  {118, true, true, true},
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

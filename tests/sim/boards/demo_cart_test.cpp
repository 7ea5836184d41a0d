// The demo cartridge that the README's run command mounts.

#include <gtest/gtest.h>

#include "sim/boards/board_factory.h"
#include "sim/boards/ines_image.h"

namespace sim {
namespace {

TEST(DemoCart, IsAnNromImageThatStartsItsProgramFromTheVectors) {
  InesImage image;
  std::string error;
  ASSERT_TRUE(loadInesImage(HOLVIN_SOURCE_DIR "/sim/demo/demo.nes", image, error)) << error;
  EXPECT_EQ(image.mapper, 0u);
  EXPECT_EQ(image.prg.size(), 32768u);
  EXPECT_EQ(image.chr.size(), 8192u);
  EXPECT_FALSE(image.battery);

  auto board = createBoard(image, BoardOptions{}, error);
  ASSERT_TRUE(board) << error;
  EXPECT_EQ(board->name(), "NROM");
  const uint16_t reset = uint16_t(board->cpuRead(0xFFFC) | board->cpuRead(0xFFFD) << 8);
  EXPECT_EQ(reset, 0xE000);
  EXPECT_EQ(board->cpuRead(reset), 0x78) << "SEI, the program's first instruction";
  // Tile 1 is the H of HOLVIN.
  EXPECT_EQ(board->ppuRead(0x0010), 0xC6);
  EXPECT_EQ(board->ppuRead(0x0013), 0xFE);
}

TEST(DemoCart, FlashesOnTheNromFlashBoard) {
  InesImage image;
  std::string error;
  ASSERT_TRUE(loadInesImage(HOLVIN_SOURCE_DIR "/sim/demo/demo.nes", image, error)) << error;
  BoardOptions options;
  options.flash = true;
  auto board = createBoard(image, options, error);
  ASSERT_TRUE(board) << error;
  EXPECT_EQ(board->name(), "NROM flash");
  EXPECT_EQ(board->cpuRead(0xE000), 0x78);
}

}  // namespace
}  // namespace sim

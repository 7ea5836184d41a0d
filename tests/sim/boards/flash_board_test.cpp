// The rewritable boards: JEDEC command sequences, erase timing, byte
// programming and which write paths reach the chips.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "sim/boards/board_factory.h"
#include "synthetic_image.h"

namespace sim {
namespace {

using testing::syntheticImage;

struct Cycle {
  uint16_t address;
  uint8_t value;
};

std::unique_ptr<Board> flashNrom(EraseTiming timing = {}, size_t prgKiB = 32, bool blank = false) {
  BoardOptions options;
  options.flash = true;
  options.blankFlash = blank;
  options.eraseTiming = timing;
  std::string error;
  auto board = createBoard(syntheticImage(0, prgKiB, 8), options, error);
  EXPECT_TRUE(board) << error;
  return board;
}

void prgCycles(Board& board, std::initializer_list<Cycle> cycles) {
  for (const Cycle& c : cycles) board.cpuWriteFlash(c.address, c.value);
}

void ppuCycles(Board& board, std::initializer_list<Cycle> cycles) {
  for (const Cycle& c : cycles) board.ppuWrite(c.address, c.value);
}

const std::initializer_list<Cycle> kPrgChipErase = {{0xD555, 0xAA}, {0xAAAA, 0x55}, {0xD555, 0x80},
                                                    {0xD555, 0xAA}, {0xAAAA, 0x55}, {0xD555, 0x10}};
const std::initializer_list<Cycle> kChrChipErase = {{0x1555, 0xAA}, {0x0AAA, 0x55}, {0x1555, 0x80},
                                                    {0x1555, 0xAA}, {0x0AAA, 0x55}, {0x1555, 0x10}};

TEST(FlashNrom, ChipEraseReadsBusyForTheConfiguredPollsThenBlank) {
  auto board = flashNrom(EraseTiming{3, 0});
  ASSERT_TRUE(board);
  EXPECT_EQ(board->name(), "NROM flash");
  prgCycles(*board, kPrgChipErase);
  // Data polling: never 0xFF, bit 7 low, bit 6 toggling.
  const uint8_t first = board->cpuRead(0xE000);
  const uint8_t second = board->cpuRead(0xE000);
  const uint8_t third = board->cpuRead(0x8000);
  for (uint8_t status : {first, second, third}) EXPECT_EQ(status & 0x80, 0);
  EXPECT_NE(first & 0x40, second & 0x40);
  EXPECT_NE(second & 0x40, third & 0x40);
  for (uint32_t a = 0x8000; a <= 0xFFFF; a += 0x101) ASSERT_EQ(board->cpuRead(uint16_t(a)), 0xFF) << a;
  EXPECT_EQ(board->cpuRead(0xFFFF), 0xFF);
  // The CHR chip was not touched.
  EXPECT_EQ(board->ppuRead(0x0000), testing::patternByte('C', 0));
}

TEST(FlashNrom, EraseTimeLimitKeepsTheChipBusyUntilItPasses) {
  auto slow = flashNrom(EraseTiming{0, 600000});
  ASSERT_TRUE(slow);
  prgCycles(*slow, kPrgChipErase);
  for (int i = 0; i < 50; ++i) ASSERT_NE(slow->cpuRead(0xE000), 0xFF);

  auto quick = flashNrom(EraseTiming{0, 2});
  ASSERT_TRUE(quick);
  prgCycles(*quick, kPrgChipErase);
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(quick->cpuRead(0xE000), 0xFF);
}

TEST(FlashNrom, NoEraseDelayWhenBothLimitsAreZero) {
  auto board = flashNrom(EraseTiming{0, 0});
  ASSERT_TRUE(board);
  prgCycles(*board, kPrgChipErase);
  EXPECT_EQ(board->cpuRead(0xE000), 0xFF);
}

TEST(FlashNrom, WritesDuringAnEraseAreIgnored) {
  auto board = flashNrom(EraseTiming{2, 0});
  ASSERT_TRUE(board);
  prgCycles(*board, kPrgChipErase);
  board->programPrgByte(0x8000, 0x12, 0xD555, 0xAAAA);
  board->cpuRead(0x8000);
  board->cpuRead(0x8000);
  EXPECT_EQ(board->cpuRead(0x8000), 0xFF);
}

// Sequences that must leave the PRG chip as it was.
TEST(FlashNrom, BrokenOrMisaddressedSequencesDoNothing) {
  const struct {
    const char* what;
    std::vector<Cycle> cycles;
    bool ordinaryWrites;
  } cases[] = {
      {"ordinary CPU writes", {{0xD555, 0xAA}, {0xAAAA, 0x55}, {0xD555, 0x80}, {0xD555, 0xAA}, {0xAAAA, 0x55},
                               {0xD555, 0x10}}, true},
      {"29F-style short addresses", {{0x8555, 0xAA}, {0x82AA, 0x55}, {0x8555, 0x80}, {0x8555, 0xAA},
                                     {0x82AA, 0x55}, {0x8555, 0x10}}, false},
      {"swapped unlock addresses", {{0xAAAA, 0xAA}, {0xD555, 0x55}, {0xAAAA, 0x80}, {0xAAAA, 0xAA},
                                    {0xD555, 0x55}, {0xAAAA, 0x10}}, false},
      {"missing second unlock", {{0xD555, 0xAA}, {0xD555, 0x80}, {0xD555, 0xAA}, {0xAAAA, 0x55},
                                 {0xD555, 0x10}}, false},
      {"program without unlock", {{0xD555, 0xA0}, {0x8000, 0x00}}, false},
      {"erase confirm at the wrong address", {{0xD555, 0xAA}, {0xAAAA, 0x55}, {0xD555, 0x80}, {0xD555, 0xAA},
                                              {0xAAAA, 0x55}, {0x8000, 0x10}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto board = flashNrom(EraseTiming{0, 0});
    ASSERT_TRUE(board);
    for (const Cycle& cycle : c.cycles) {
      if (c.ordinaryWrites)
        board->cpuWrite(cycle.address, cycle.value);
      else
        board->cpuWriteFlash(cycle.address, cycle.value);
    }
    for (uint16_t a : {0x8000, 0x8001, 0xE000, 0xFFFF})
      EXPECT_EQ(board->cpuRead(a), testing::patternByte('P', a - 0x8000u)) << std::hex << a;
  }
}

TEST(FlashNrom, ProgrammingOnlyClearsBits) {
  auto board = flashNrom(EraseTiming{0, 0}, 32, true);
  ASSERT_TRUE(board);
  EXPECT_EQ(board->cpuRead(0x9000), 0xFF) << "a blank chip";
  board->programPrgByte(0x9000, 0xF0, 0xD555, 0xAAAA);
  EXPECT_EQ(board->cpuRead(0x9000), 0xF0);
  board->programPrgByte(0x9000, 0x3C, 0xD555, 0xAAAA);
  EXPECT_EQ(board->cpuRead(0x9000), 0x30);
  EXPECT_EQ(board->cpuRead(0x9001), 0xFF);
  // A program cycle with ordinary writes does not reach the PRG chip.
  for (const Cycle& c : {Cycle{0xD555, 0xAA}, Cycle{0xAAAA, 0x55}, Cycle{0xD555, 0xA0}, Cycle{0x9001, 0x00}})
    board->cpuWrite(c.address, c.value);
  EXPECT_EQ(board->cpuRead(0x9001), 0xFF);
}

TEST(FlashNrom, EraseThenProgramAChunkReadsBack) {
  auto board = flashNrom(EraseTiming{1, 0}, 16);
  ASSERT_TRUE(board);
  prgCycles(*board, kPrgChipErase);
  while (board->cpuRead(0xE000) != 0xFF) {
  }
  // A 16 KiB chip decodes 14 address lines: $D555/$AAAA are chip
  // 0x1555/0x2AAA, and the chip shows at $8000 and $C000.
  std::vector<uint8_t> chunk(480);
  for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = uint8_t(i * 3 + 1);
  for (size_t i = 0; i < chunk.size(); ++i) board->programPrgByte(uint16_t(0xC000 + i), chunk[i], 0xD555, 0xAAAA);
  for (size_t i = 0; i < chunk.size(); ++i) {
    ASSERT_EQ(board->cpuRead(uint16_t(0xC000 + i)), chunk[i]) << i;
    ASSERT_EQ(board->cpuRead(uint16_t(0x8000 + i)), chunk[i]) << i;
  }
  EXPECT_EQ(board->cpuRead(uint16_t(0xC000 + chunk.size())), 0xFF);
}

TEST(FlashNrom, SectorEraseBlanksOnly4KiB) {
  auto board = flashNrom(EraseTiming{0, 0});
  ASSERT_TRUE(board);
  prgCycles(*board, {{0xD555, 0xAA}, {0xAAAA, 0x55}, {0xD555, 0x80}, {0xD555, 0xAA}, {0xAAAA, 0x55},
                     {0x9123, 0x30}});
  EXPECT_EQ(board->cpuRead(0x8FFF), testing::patternByte('P', 0x0FFF));
  EXPECT_EQ(board->cpuRead(0x9000), 0xFF);
  EXPECT_EQ(board->cpuRead(0x9FFF), 0xFF);
  EXPECT_EQ(board->cpuRead(0xA000), testing::patternByte('P', 0x2000));
}

TEST(FlashNrom, IdModeShowsManufacturerAndDeviceUntilReset) {
  auto board = flashNrom();
  ASSERT_TRUE(board);
  prgCycles(*board, {{0xD555, 0xAA}, {0xAAAA, 0x55}, {0xD555, 0x90}});
  EXPECT_EQ(board->cpuRead(0x8000), 0xBF);
  EXPECT_EQ(board->cpuRead(0x8001), 0xB5);
  prgCycles(*board, {{0x8000, 0xF0}});
  EXPECT_EQ(board->cpuRead(0x8000), testing::patternByte('P', 0));
}

TEST(FlashNrom, ChrChipTakesPpuWrites) {
  auto board = flashNrom(EraseTiming{2, 0});
  ASSERT_TRUE(board);
  ppuCycles(*board, kChrChipErase);
  EXPECT_NE(board->ppuRead(0x0000), 0xFF);
  EXPECT_NE(board->ppuRead(0x0000), 0xFF);
  EXPECT_EQ(board->ppuRead(0x0000), 0xFF);
  EXPECT_EQ(board->ppuRead(0x1FFF), 0xFF);
  EXPECT_EQ(board->cpuRead(0xE000), testing::patternByte('P', 0x6000)) << "PRG untouched";
  board->programChrByte(0x0123, 0x5A, 0x1555, 0x0AAA);
  EXPECT_EQ(board->ppuRead(0x0123), 0x5A);
  // Flash strobes on the CPU bus do not reach CHR.
  board->programPrgByte(0x0124, 0x00, 0x1555, 0x0AAA);
  EXPECT_EQ(board->ppuRead(0x0124), 0xFF);
}

TEST(FlashNrom, OnlyMapperZeroTakesTheFlashOption) {
  BoardOptions options;
  options.flash = true;
  std::string error;
  EXPECT_FALSE(createBoard(syntheticImage(4, 128, 128), options, error));
  EXPECT_NE(error.find("flash option"), std::string::npos) << error;
  error.clear();
  EXPECT_TRUE(createBoard(syntheticImage(30, 128, 0), options, error)) << error;
}

std::unique_ptr<Board> unrom512(EraseTiming timing = {}, size_t prgKiB = 512) {
  BoardOptions options;
  options.eraseTiming = timing;
  std::string error;
  auto board = createBoard(syntheticImage(30, prgKiB, 0), options, error);
  EXPECT_TRUE(board) << error;
  return board;
}

TEST(Unrom512, ChipEraseThroughTheLatchAsTheBoardsOwnCodeDoesIt) {
  auto board = unrom512(EraseTiming{2, 0});
  ASSERT_TRUE(board);
  const Cycle cycles[] = {{0xC000, 1}, {0x9555, 0xAA}, {0xC000, 0}, {0xAAAA, 0x55}, {0xC000, 1}, {0x9555, 0x80},
                          {0xC000, 1}, {0x9555, 0xAA}, {0xC000, 0}, {0xAAAA, 0x55}, {0xC000, 1}, {0x9555, 0x10}};
  for (const Cycle& c : cycles) board->cpuWrite(c.address, c.value);
  EXPECT_NE(board->cpuRead(0xE000), 0xFF);
  EXPECT_NE(board->cpuRead(0xE000), 0xFF);
  EXPECT_EQ(board->cpuRead(0xE000), 0xFF);
  for (uint8_t bank : {0, 7, 30}) {
    board->cpuWrite(0xC000, bank);
    EXPECT_EQ(board->cpuRead(0x8000), 0xFF);
    EXPECT_EQ(board->cpuRead(0xBFFF), 0xFF);
  }
}

TEST(Unrom512, UnlockInTheWrongBankDoesNothing) {
  auto board = unrom512(EraseTiming{0, 0});
  ASSERT_TRUE(board);
  // Bank 0 at $9555 is chip 0x1555, not 0x5555.
  board->cpuWrite(0xC000, 0);
  for (const Cycle& c : {Cycle{0x9555, 0xAA}, Cycle{0xAAAA, 0x55}, Cycle{0x9555, 0x80}, Cycle{0x9555, 0xAA},
                         Cycle{0xAAAA, 0x55}, Cycle{0x9555, 0x10}})
    board->cpuWrite(c.address, c.value);
  EXPECT_EQ(board->cpuRead(0xE000), testing::patternByte('P', 31 * 0x4000 + 0x2000));
}

TEST(Unrom512, ProgramByteReachesTheLatchedBankAndKeepsTheLatch) {
  auto board = unrom512(EraseTiming{0, 0}, 256);
  ASSERT_TRUE(board);
  // Erase sector 0x19000 (bank 6, offset 0x1000) first.
  board->cpuWrite(0xC000, 6);
  const Cycle erase[] = {{0xC000, 1}, {0x9555, 0xAA}, {0xC000, 0}, {0xAAAA, 0x55}, {0xC000, 1}, {0x9555, 0x80},
                         {0xC000, 1}, {0x9555, 0xAA}, {0xC000, 0}, {0xAAAA, 0x55}, {0xC000, 6}, {0x9000, 0x30}};
  for (const Cycle& c : erase) board->cpuWrite(c.address, c.value);
  EXPECT_EQ(board->cpuRead(0x9000), 0xFF);
  board->programPrgByte(0x9000, 0x42, 0x9555, 0xAAAA);
  board->programPrgByte(0x9001, 0x24, 0x9555, 0xAAAA);
  EXPECT_EQ(board->cpuRead(0x9000), 0x42);
  EXPECT_EQ(board->cpuRead(0x9001), 0x24);
  EXPECT_EQ(board->cpuRead(0x8000), testing::patternByte('P', 6 * 0x4000)) << "still bank 6, rest intact";
  board->cpuWrite(0xC000, 1);
  EXPECT_EQ(board->cpuRead(0x9000), testing::patternByte('P', 1 * 0x4000 + 0x1000)) << "bank 1 untouched";
}

TEST(Unrom512, FlashStrobeAndOrdinaryWritesBothReachTheChip) {
  for (bool strobe : {false, true}) {
    SCOPED_TRACE(strobe ? "flash strobe" : "ordinary writes");
    auto board = unrom512(EraseTiming{0, 0}, 64);
    ASSERT_TRUE(board);
    auto write = [&](uint16_t a, uint8_t v) { strobe ? board->cpuWriteFlash(a, v) : board->cpuWrite(a, v); };
    write(0xC000, 1);
    write(0x9555, 0xAA);
    write(0xC000, 0);
    write(0xAAAA, 0x55);
    write(0xC000, 1);
    write(0x9555, 0xA0);
    write(0xC000, 2);
    write(0x8000, 0x00);
    EXPECT_EQ(board->cpuRead(0x8000), 0x00);
    EXPECT_EQ(board->cpuRead(0x8001), testing::patternByte('P', 2 * 0x4000 + 1));
  }
}

}  // namespace
}  // namespace sim

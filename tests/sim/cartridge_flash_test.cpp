// The reader core with the real rewritable boards: erase, program enciphered
// chunks, read the plaintext back through DUMP.ROM.

#include <gtest/gtest.h>

#include <vector>

#include "device/bus_commands.h"
#include "sim/boards/board_factory.h"
#include "sim/reader.h"
#include "sim_test_support.h"

namespace {

std::vector<uint8_t> inesImage(unsigned mapper, int prgBanks, int chrBanks, bool battery) {
  std::vector<uint8_t> bytes = {'N', 'E', 'S', 0x1A, static_cast<uint8_t>(prgBanks), static_cast<uint8_t>(chrBanks),
                                static_cast<uint8_t>(((mapper & 0x0F) << 4) | (battery ? 0x02 : 0)),
                                static_cast<uint8_t>(mapper & 0xF0)};
  bytes.resize(16, 0);
  const size_t data = prgBanks * 16384 + chrBanks * 8192;
  for (size_t i = 0; i < data; ++i) bytes.push_back(static_cast<uint8_t>(i * 13 + (i >> 10)));
  return bytes;
}

class FlashBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::InesImage image;
    std::string error;
    ASSERT_TRUE(sim::parseInesImage(inesImage(0, 2, 1, false), image, error)) << error;
    sim::BoardOptions options;
    options.flash = true;
    options.eraseTiming.polls = 2;
    board = sim::createBoard(image, options, error);
    ASSERT_TRUE(board) << error;
    reader = std::make_unique<sim::Reader>(*board, simtest::fixedKeyOptions(), log.sink());
    ASSERT_GT(initCartridgePort(false), 0);
    drive.deliver(*reader);
    setFlashKey(simtest::fixedSessionKey().data());
  }

  // Erases a chip the way a script does, then polls the probe address the
  // way the host does (a whole aligned span per poll); returns the polls.
  int eraseAndWait(bool prg) {
    const int u1 = prg ? 0xD555 : 0x1555, u2 = prg ? 0xAAAA : 0x0AAA;
    int addresses[] = {u1, u2, u1, u1, u2, u1};
    int values[] = {0xAA, 0x55, 0x80, 0xAA, 0x55, 0x10};
    (prg ? busOps.cpuWriteFlash : busOps.ppuWrite)(addresses, values, 6);
    drive.deliver(*reader);
    for (int poll = 1; poll <= 10; ++poll)
      if (simtest::dumpBytes(*reader, prg ? 0xE000 : 0x0000, 4096)[0] == 0xFF) return poll;
    return -1;
  }

  static std::vector<uint8_t> pattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(0xC3 ^ (i * 5) ^ (i >> 7));
    return bytes;
  }

  simtest::CapturedDrive drive;
  simtest::LogLines log;
  std::unique_ptr<sim::Board> board;
  std::unique_ptr<sim::Reader> reader;
};

TEST_F(FlashBoardTest, PrgChunksEncipheredUnderTheSessionKeyReadBackAsPlaintext) {
  const int polls = eraseAndWait(true);
  EXPECT_GT(polls, 1) << "the erase must not be done at the first poll";
  EXPECT_GT(polls, 0) << "the erase never completed";
  const std::vector<uint8_t> prg = pattern(1000);
  ASSERT_GT(busOps.prgFlash(0x8000, prg.data(), static_cast<int>(prg.size())), 0);
  drive.deliver(*reader);
  EXPECT_EQ(simtest::dumpBytes(*reader, 0x8000, prg.size()), prg);
  EXPECT_EQ(simtest::dumpBytes(*reader, 0x8000 + prg.size(), 16), std::vector<uint8_t>(16, 0xFF));
  EXPECT_EQ(reader->rejectedSectors(), 0u);
}

TEST_F(FlashBoardTest, ChrChunksReadBackAsPlaintext) {
  ASSERT_GT(eraseAndWait(false), 0);
  const std::vector<uint8_t> chr = pattern(8192);
  ASSERT_GT(busOps.chrFlash(0x0000, chr.data(), static_cast<int>(chr.size())), 0);
  drive.deliver(*reader);
  EXPECT_EQ(simtest::dumpBytes(*reader, 0x0000, chr.size()), chr);
}

TEST_F(FlashBoardTest, ProgrammingWithoutEraseOnlyClearsBits) {
  const std::vector<uint8_t> before = simtest::dumpBytes(*reader, 0x9000, 8);
  const std::vector<uint8_t> ones(8, 0xF0);
  busOps.prgFlash(0x9000, ones.data(), 8);
  drive.deliver(*reader);
  const std::vector<uint8_t> after = simtest::dumpBytes(*reader, 0x9000, 8);
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(after[i], before[i] & 0xF0) << i;
}

}  // namespace

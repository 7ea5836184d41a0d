// Bus conflicts of the discrete latch boards: where the PRG ROM drives the
// data bus during a register write, the latch takes the written value AND
// the ROM byte at the written address; the NES 2.0 submapper picks the
// variant, and a plain iNES image gets the conflicts.

#include <gtest/gtest.h>

#include "sim/boards/axrom_board.h"
#include "sim/boards/board_factory.h"
#include "sim/boards/cnrom_board.h"
#include "sim/boards/gxrom_board.h"
#include "sim/boards/uxrom_board.h"
#include "synthetic_image.h"

namespace sim {
namespace {

constexpr size_t K = 1024;

struct ConflictCase {
  const char* name;
  unsigned mapper;
  unsigned submapper;
  size_t prgKiB;
  size_t chrKiB;
  uint16_t address;
  uint8_t value;
  size_t romOffset;  // the PRG byte that `address` shows at power-on
  bool conflicts;
};

std::ostream& operator<<(std::ostream& out, const ConflictCase& c) { return out << c.name; }

// The same board without bus conflicts, to show what a latch value selects.
std::unique_ptr<Board> plainBoard(const InesImage& image) {
  std::unique_ptr<Board> board;
  switch (image.mapper) {
    case 2: board = std::make_unique<UxromBoard>(image, 0, BusConflicts::None); break;
    case 3: board = std::make_unique<CnromBoard>(image, 0, BusConflicts::None); break;
    case 7: board = std::make_unique<AxromBoard>(image, 0, BusConflicts::None); break;
    case 66: board = std::make_unique<GxromBoard>(image, 0, BusConflicts::None); break;
  }
  if (board) board->powerOn();
  return board;
}

// Every value below has bits that the ROM byte at its address lacks, so a
// board that ignored the conflict would select another bank.
const ConflictCase kCases[] = {
    {"UxROM_ines", 2, 0, 128, 0, 0x8000, 0x35, 112 * K, true},
    {"UxROM_submapper_1_none", 2, 1, 128, 0, 0x8000, 0x35, 112 * K, false},
    {"UxROM_submapper_2_and", 2, 2, 128, 0, 0x8000, 0x35, 112 * K, true},
    {"UxROM_fixed_bank_byte", 2, 0, 128, 0, 0xC003, 0x07, 112 * K + 3, true},
    {"CNROM_ines", 3, 0, 32, 32, 0x8003, 0x03, 3, true},
    {"CNROM_submapper_1_none", 3, 1, 32, 32, 0x8003, 0x03, 3, false},
    {"CNROM_submapper_2_and", 3, 2, 32, 32, 0x8003, 0x03, 3, true},
    {"AMROM_AOROM_ines", 7, 0, 256, 0, 0x8000, 0x05, 224 * K, true},
    {"ANROM_submapper_1_none", 7, 1, 256, 0, 0x8000, 0x05, 224 * K, false},
    {"AxROM_submapper_2_and", 7, 2, 256, 0, 0x8000, 0x05, 224 * K, true},
    {"GxROM", 66, 0, 128, 32, 0x8000, 0x21, 96 * K, true},
};

class BusConflict : public ::testing::TestWithParam<ConflictCase> {};

TEST_P(BusConflict, LatchTakesValueAndRomByte) {
  const ConflictCase& c = GetParam();
  InesImage image = testing::syntheticImage(c.mapper, c.prgKiB, c.chrKiB);
  image.submapper = c.submapper;
  std::string error;
  auto board = createBoard(image, BoardOptions{}, error);
  ASSERT_TRUE(board) << error;
  const uint8_t rom = image.prg[c.romOffset];
  ASSERT_EQ(board->cpuRead(c.address), rom) << "the row's ROM offset is not what the address shows";
  const uint8_t latched = c.conflicts ? uint8_t(c.value & rom) : c.value;
  ASSERT_NE(c.value & rom, c.value) << "the row would not tell a conflict from none";

  board->cpuWrite(c.address, c.value);
  auto reference = plainBoard(image);
  reference->cpuWrite(c.address, latched);
  for (uint32_t a = 0x8000; a <= 0xFFFF; a += 0x400)
    ASSERT_EQ(board->cpuRead(uint16_t(a)), reference->cpuRead(uint16_t(a))) << "CPU $" << std::hex << a;
  for (uint16_t a = 0; a < 0x2000; a += 0x400)
    ASSERT_EQ(board->ppuRead(a), reference->ppuRead(a)) << "PPU $" << std::hex << a;
}

INSTANTIATE_TEST_SUITE_P(Boards, BusConflict, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ConflictCase>& info) { return info.param.name; });

// Writes below $8000 reach the battery RAM whole; the ROM is not on the bus.
TEST(BusConflict, RamWritesAreNotAffected) {
  InesImage image = testing::syntheticImage(2, 128, 0, true);
  std::string error;
  auto board = createBoard(image, BoardOptions{}, error);
  ASSERT_TRUE(board) << error;
  board->cpuWrite(0x6123, 0xA5);
  EXPECT_EQ(board->cpuRead(0x6123), 0xA5);
}

}  // namespace
}  // namespace sim

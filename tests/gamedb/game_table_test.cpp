// The contents of the built-in game table: the rows that stand at fixed
// positions, the measured keys, and the value sets every row keeps to.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "operations/game_database/game_database.h"

namespace {

// Positions count from 1, so position 84 is element 83. Nothing checks the range: callers must
// stay within 1 to kGameRecordCount.
const GameRecord& row(int position) { return gameDatabase[position - 1]; }

// Compares the texts by content, since equal strings may have different addresses; no text may be
// null. keyCrc is left out on purpose, so rows that differ in their key alone still count as one
// cartridge.
bool sameCartridge(const GameRecord& a, const GameRecord& b) {
  return std::strcmp(a.title, b.title) == 0 && std::strcmp(a.year, b.year) == 0 &&
         std::strcmp(a.publisher, b.publisher) == 0 &&
         std::strcmp(a.altTitle, b.altTitle) == 0 && std::strcmp(a.board, b.board) == 0 &&
         a.mirroring == b.mirroring && a.prgCrc == b.prgCrc && a.prgSize == b.prgSize &&
         a.chrCrc == b.chrCrc && a.chrSize == b.chrSize && a.mapperNumber == b.mapperNumber;
}

bool sameRecord(const GameRecord& a, const GameRecord& b) {
  return sameCartridge(a, b) && a.keyCrc == b.keyCrc;
}

// The expected values of one row. It has no checksums and no key, so the test that uses it says
// nothing about those.
struct GivenRow {
  int position;
  const char* title;
  const char* year;
  const char* publisher;
  const char* altTitle;
  const char* board;
  int32_t mirroring;
  uint32_t prgSize;
  uint32_t chrSize;
  int32_t mapperNumber;
};

constexpr uint32_t kSuperMarioKey = 0xD79B6C3Du;
// A bank filled with one repeated byte gives the same checksum in whatever cartridge it sits, so
// this key and the next can't tell such cartridges apart.
constexpr uint32_t kBlankBankKey = 0xD8F49994u;  // 8192 bytes of 0x00
constexpr uint32_t kFullBankKey = 0xB4293435u;   // 8192 bytes of 0xFF

}  // namespace

// Both numbers are needed: sizeof gives the array's real length, while loops by position stop at
// the constant. If the constant were larger, they would read past the end.
TEST(GameTable, HoldsExactly4307Records) {
  EXPECT_EQ(sizeof gameDatabase / sizeof gameDatabase[0], 4307u);
  EXPECT_EQ(kGameRecordCount, 4307);
}

TEST(GameTable, RowsAtFixedPositionsCarryTheirValues) {
  const GivenRow given[] = {
      {1, "Contra (Jpn)", "1988", "Konami", "コントラ 魂斗羅", "vrc2", 0, 131072u, 131072u, 23},
      {58, "12 in 1 Console TV Game Cartridge", "19?\?", ">", "", "xiaozy", 0, 1048576u, 1048576u, 176},
      {84, "Super Mario Bros. (World)", "1985", "Nintendo", "スーパーマリオブラザーズ", "nrom", 2, 32768u, 8192u, 0},
      {316, "Ice Climber (Jpn)", "1985", "Nintendo", "アイスクライマー", "nrom", 1, 16384u, 8192u, 0},
      {727, "Castlevania (USA)", "1987", "Konami", "", "uxrom", 2, 131072u, 0u, 2},
      {1224, "Mega Man 5 (USA)", "1992", "Capcom", "", "txrom", 0, 262144u, 262144u, 4},
      {1482, "Gauntlet (USA)", "1988", "Tengen", "", "namcot_3433", 4, 131072u, 65536u, 88},
      {3615, "Super Mario Bros. 2 (LF36)", "19?\?", ">", "", "smb2j", 2, 81920u, 8192u, 43},
      {4307, "Famicom Jump II - Saikyou no 7 Nin (Jpn)", "1991", "Bandai", "ファミコンジャンプⅡ 最強の7人", "fjump2", 0, 524288u, 0u, 153},
  };
  for (const GivenRow& g : given) {
    // Names the row in each failure. The checks are EXPECT, so one wrong field doesn't hide the
    // others.
    SCOPED_TRACE("row " + std::to_string(g.position));
    const GameRecord& r = row(g.position);
    EXPECT_STREQ(r.title, g.title);
    EXPECT_STREQ(r.year, g.year);
    EXPECT_STREQ(r.publisher, g.publisher);
    EXPECT_STREQ(r.altTitle, g.altTitle);
    EXPECT_STREQ(r.board, g.board);
    EXPECT_EQ(r.mirroring, g.mirroring);
    EXPECT_EQ(r.prgSize, g.prgSize);
    EXPECT_EQ(r.chrSize, g.chrSize);
    EXPECT_EQ(r.mapperNumber, g.mapperNumber);
  }
}

TEST(GameTable, SuperMarioKeyIsSharedByItsCopiesAndClones) {
  EXPECT_EQ(row(84).keyCrc, kSuperMarioKey);
  EXPECT_STREQ(row(85).title, "Super Mary (Asia?)");
  EXPECT_EQ(row(85).keyCrc, kSuperMarioKey);
  EXPECT_NE(std::strstr(row(86).title, "Super Mario Bros. pirate"), nullptr) << row(86).title;
  EXPECT_EQ(row(86).keyCrc, kSuperMarioKey);
  // Row 325 repeats row 84 in full, key included, so sameRecord is used and not sameCartridge.
  EXPECT_TRUE(sameRecord(row(325), row(84)));
  // No earlier row has this key, so a search from the top meets row 84 first.
  for (int p = 1; p < 84; ++p) EXPECT_NE(row(p).keyCrc, kSuperMarioKey) << "row " << p;
}

TEST(GameTable, UniformBanksBelongToRows400And533First) {
  EXPECT_STREQ(row(400).title, "Bao Xiao Tien Guo (Chi, Alt)");
  EXPECT_EQ(row(400).keyCrc, kBlankBankKey);
  EXPECT_EQ(row(400).mapperNumber, 15);
  EXPECT_STREQ(row(533).title, "BioHazard (Chi, Decrypted WXN)");
  EXPECT_EQ(row(533).keyCrc, kFullBankKey);
  EXPECT_EQ(row(533).mapperNumber, 227);
  for (int p = 1; p < 400; ++p) EXPECT_NE(row(p).keyCrc, kBlankBankKey) << "row " << p;
  for (int p = 1; p < 533; ++p) EXPECT_NE(row(p).keyCrc, kFullBankKey) << "row " << p;
}

TEST(GameTable, LastTwoRowsAreOneCartridge) {
  EXPECT_TRUE(sameCartridge(row(4306), row(4307)));
}

// Keys can only be measured from a real cartridge. Every key the table holds
// must come from data/measured-keys.tsv; all others are 0. Add a key here when
// one is added there.
TEST(GameTable, HoldsOnlyMeasuredKeys) {
  const std::set<uint32_t> measured = {kSuperMarioKey, kBlankBankKey, kFullBankKey};
  std::set<uint32_t> found;
  for (const GameRecord& r : gameDatabase) {
    // 0 means that no key was measured. The set also folds repeats: rows 84, 85, 86 and 325 add
    // one value between them.
    if (r.keyCrc != 0) found.insert(r.keyCrc);
  }
  // Equality works both ways: a key in the table but not listed here fails, and so does a listed
  // key that no row has.
  EXPECT_EQ(found, measured);
}

// The sizes besides powers of two are exactly these, and every mirroring code
// occurs: the settings panel's handling of each of them can be exercised.
TEST(GameTable, OddSizesAndMirroringCodesThatOccur) {
  std::set<uint32_t> oddPrg, oddChr;
  std::set<int32_t> mirrorings;
  uint32_t largestChr = 0;
  for (const GameRecord& r : gameDatabase) {
    // v & (v - 1) clears the lowest set bit. 81920 is 65536 + 16384, so 65536 remains and the size
    // is collected; 8192 leaves 0 and is not. A size of 0 also gives 0, so rows without CHR add
    // nothing to oddChr.
    if ((r.prgSize & (r.prgSize - 1)) != 0) oddPrg.insert(r.prgSize);
    if ((r.chrSize & (r.chrSize - 1)) != 0) oddChr.insert(r.chrSize);
    mirrorings.insert(r.mirroring);
    largestChr = std::max(largestChr, r.chrSize);
  }
  EXPECT_EQ(oddPrg, (std::set<uint32_t>{81920u, 98304u, 655360u, 1310720u}));
  EXPECT_EQ(oddChr, (std::set<uint32_t>{24576u, 57344u, 2088960u}));
  EXPECT_EQ(largestChr, 2097152u);
  EXPECT_EQ(mirrorings, (std::set<int32_t>{0, 1, 2, 4}));
}

TEST(GameTable, EveryRowKeepsToTheValueSets) {
  // Unlike the test above, this refuses 0, so a row without CHR needs its own condition below.
  const auto powerOfTwo = [](uint32_t v) { return v != 0 && (v & (v - 1)) == 0; };
  const std::set<uint32_t> otherPrgSizes = {81920u, 98304u, 655360u, 1310720u};
  const std::set<uint32_t> otherChrSizes = {24576u, 57344u, 2088960u};
  for (int p = 1; p <= kGameRecordCount; ++p) {
    SCOPED_TRACE("row " + std::to_string(p));
    const GameRecord& r = row(p);
    // ASSERT and not EXPECT, because the checks below read through these pointers and a null would
    // crash the run.
    ASSERT_NE(r.title, nullptr);
    ASSERT_NE(r.year, nullptr);
    ASSERT_NE(r.publisher, nullptr);
    ASSERT_NE(r.altTitle, nullptr);
    ASSERT_NE(r.board, nullptr);
    EXPECT_NE(r.title[0], '\0');
    EXPECT_NE(r.year[0], '\0');
    EXPECT_NE(r.publisher[0], '\0');
    // The generator turns these two markers into ">", so neither may reach the table.
    EXPECT_STRNE(r.publisher, "<unknown>");
    EXPECT_STRNE(r.publisher, "<pirate>");
    EXPECT_NE(r.board[0], '\0');
    EXPECT_TRUE(r.mirroring == 0 || r.mirroring == 1 || r.mirroring == 2 || r.mirroring == 4)
        << r.mirroring;
    EXPECT_GE(r.mapperNumber, 0);
    EXPECT_LE(r.mapperNumber, 255);
    EXPECT_GE(r.prgSize, 16384u);
    EXPECT_LE(r.prgSize, 2097152u);
    EXPECT_TRUE(powerOfTwo(r.prgSize) || otherPrgSizes.count(r.prgSize) != 0) << r.prgSize;
    EXPECT_TRUE(r.chrSize == 0 || powerOfTwo(r.chrSize) || otherChrSizes.count(r.chrSize) != 0)
        << r.chrSize;
    // Without CHR there are no bytes to sum; romImage likewise gives size 0 and checksum 0 for an
    // absent area.
    if (r.chrSize == 0) {
      EXPECT_EQ(r.chrCrc, 0u);
    }
  }
}

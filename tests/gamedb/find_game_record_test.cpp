// crc32 and the identification lookup over the built-in table.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "operations/game_database/game_database.h"
#include "tests/support/crc32_forge.h"

namespace {

constexpr size_t kBankSize = 8192;

// Compares texts by content, so equal records at different addresses count as the same. The text
// pointers must not be null. A field added to GameRecord has to be added here too, or a change in
// it would go unnoticed.
bool sameRecord(const GameRecord& a, const GameRecord& b) {
  return std::strcmp(a.title, b.title) == 0 && std::strcmp(a.year, b.year) == 0 &&
         std::strcmp(a.publisher, b.publisher) == 0 &&
         std::strcmp(a.altTitle, b.altTitle) == 0 && std::strcmp(a.board, b.board) == 0 &&
         a.mirroring == b.mirroring && a.prgCrc == b.prgCrc && a.prgSize == b.prgSize &&
         a.chrCrc == b.chrCrc && a.chrSize == b.chrSize && a.keyCrc == b.keyCrc &&
         a.mapperNumber == b.mapperNumber;
}

// A record the lookup must leave exactly as it was when nothing matches.
GameRecord sentinel() {
  // Each call gives an equal record, so a test can compare the one it passed in with a fresh copy.
  return GameRecord{"sentinel title", "1999", "sentinel publisher", "sentinel alt", "sentinel",
                    3, 0x11111111u, 12345u, 0x22222222u, 6789u, 0x33333333u, 77};
}

bool hasKey(uint32_t key) {
  for (const GameRecord& r : gameDatabase) {
    if (r.keyCrc == key) return true;
  }
  return false;
}

}  // namespace

TEST(Crc32, MatchesTheStandardCheckValues) {
  const struct {
    std::string bytes;
    uint32_t crc;
  } cases[] = {
      {"", 0x00000000u},
      {"a", 0xE8B7BE43u},
      {"123456789", 0xCBF43926u},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(crc32(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.crc)
        << '"' << c.bytes << '"';
  }
  // These two banks return in the lookup tests, where their CRC-32s are the keys of records in the
  // table.
  const std::vector<uint8_t> zeros(kBankSize, 0x00), ones(kBankSize, 0xFF);
  EXPECT_EQ(crc32(zeros.data(), zeros.size()), 0xD8F49994u);
  EXPECT_EQ(crc32(ones.data(), ones.size()), 0xB4293435u);
}

TEST(Crc32Forge, GivesTheWantedCrcAndKeepsTheRestOfTheBank) {
  for (const uint32_t wanted : {0x00000000u, 0xD79B6C3Du, 0xFFFFFFFFu, 0x12345678u}) {
    std::vector<uint8_t> bank(kBankSize);
    for (size_t i = 0; i < bank.size(); ++i) bank[i] = static_cast<uint8_t>(i * 7 + 3);
    const std::vector<uint8_t> before = bank;
    test_support::forceCrc32(bank.data(), bank.size(), wanted);
    EXPECT_EQ(crc32(bank.data(), bank.size()), wanted);
    // Forcing a CRC-32 may change only the last four bytes; the first 8188 must stay as they were.
    EXPECT_TRUE(std::equal(bank.begin(), bank.end() - 4, before.begin()));
  }
}

TEST(FindGameRecord, IdentifiesTheFirstRecordWithTheBanksKey) {
  const struct {
    const char* name;
    std::vector<uint8_t> bank;
    // Row 84 is gameDatabase[83], hence the position - 1 below.
    int position;  // counted from 1
    int mapper;
    const char* title;
  } cases[] = {
      {"Super Mario Bros. key", test_support::bankWithCrc32(0xD79B6C3Du, kBankSize, 0x4C), 84, 0,
       "Super Mario Bros. (World)"},
      {"8 KiB of 0x00", std::vector<uint8_t>(kBankSize, 0x00), 400, 15,
       "Bao Xiao Tien Guo (Chi, Alt)"},
      {"8 KiB of 0xFF", std::vector<uint8_t>(kBankSize, 0xFF), 533, 227,
       "BioHazard (Chi, Decrypted WXN)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameRecord record = sentinel();
    EXPECT_EQ(findGameRecord(c.bank.data(), &record), c.mapper);
    EXPECT_STREQ(record.title, c.title);
    EXPECT_TRUE(sameRecord(record, gameDatabase[c.position - 1]));
  }
}

TEST(FindGameRecord, FirstOfEqualKeysWins) {
  // Rows 85, 86 and 325 carry row 84's key; only row 84 can be reported.
  const GameRecord& first = gameDatabase[83];
  // Checks that the later rows really share the key; without that, finding the first would prove
  // nothing.
  for (const int later : {85, 86, 325}) {
    ASSERT_EQ(gameDatabase[later - 1].keyCrc, first.keyCrc) << "row " << later;
  }
  // Row 85 has another title, so a lookup that returned it in place of row 84 would be noticed.
  ASSERT_STRNE(gameDatabase[84].title, first.title);
  const std::vector<uint8_t> bank = test_support::bankWithCrc32(first.keyCrc);
  GameRecord record = sentinel();
  EXPECT_EQ(findGameRecord(bank.data(), &record), first.mapperNumber);
  EXPECT_TRUE(sameRecord(record, first));
}

TEST(FindGameRecord, UnknownBanksMatchNothingAndLeaveTheRecordAlone) {
  // Unmeasured keys are stored as 0: a bank whose CRC-32 is 0 must not pick
  // one of those records.
  ASSERT_TRUE(hasKey(0));
  // Both preconditions matter: without a stored 0 the first case would be an ordinary unknown key,
  // and with 0x12345678 in the table the second would find a record.
  ASSERT_FALSE(hasKey(0x12345678u));
  const struct {
    const char* name;
    uint32_t crc;
  } cases[] = {{"CRC-32 0", 0x00000000u}, {"key in no record", 0x12345678u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bank = test_support::bankWithCrc32(c.crc, kBankSize, 0x5A);
    ASSERT_EQ(crc32(bank.data(), bank.size()), c.crc);
    GameRecord record = sentinel();
    // No match is -1 because 0 is a valid result: it is the mapper number of the Super Mario Bros.
    // record.
    EXPECT_EQ(findGameRecord(bank.data(), &record), -1);
    EXPECT_TRUE(sameRecord(record, sentinel()));
  }
}

TEST(FindGameRecord, MissingBankOrRecordFindsNothing) {
  // A bank of zeros is one the lookup does identify, as row 400, so the -1 in the last check can
  // only come from the missing record.
  const std::vector<uint8_t> zeros(kBankSize, 0x00);
  GameRecord record = sentinel();
  // With no bank the record must also stay as it was, just as when a key is unknown.
  EXPECT_EQ(findGameRecord(nullptr, &record), -1);
  EXPECT_TRUE(sameRecord(record, sentinel()));
  EXPECT_EQ(findGameRecord(zeros.data(), nullptr), -1);
}

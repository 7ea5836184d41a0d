// The rules of the table generator (tools/gamedb), on small fixtures.

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "board_mappers.h"
#include "softlist_reader.h"
#include "table_builder.h"
#include "table_source.h"

namespace {

// Binary mode keeps tabs and \r\n byte for byte. The stream is a temporary, closed at the end of
// its statement, so the content is written out before the path is returned. A second call with the
// same name replaces the file.
std::string writeFixture(const std::string& name, const std::string& text) {
  const std::string path = testing::TempDir() + "gamedb_" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// A chip counts as having a CRC only when its loadflag is empty, so a "reload" or "fill" chip made
// here has none. loadflag must not be null, since its first character is read.
RomChip chip(uint64_t offset, uint32_t size, uint32_t crc, const char* loadflag = "") {
  RomChip c;
  c.offset = offset;
  c.size = size;
  c.hasCrc = loadflag[0] == '\0';
  c.crc = crc;
  c.loadflag = loadflag;
  return c;
}

// Builds an entry that rowFromEntry accepts when the slot has a mapper number: one 32768-byte PRG
// chip and no CHR area. The description becomes the row's title, so entry "a" is found as "a
// (Test)". An empty slot leaves the feature out altogether.
SoftwareEntry entry(const std::string& name, const std::string& slot,
                    std::vector<std::pair<std::string, std::string>> features = {}) {
  SoftwareEntry e;
  e.name = name;
  e.description = name + " (Test)";
  e.year = "1990";
  e.hasPublisher = true;
  e.publisher = "Maker";
  e.partCount = 1;
  if (!slot.empty()) e.features.emplace_back("slot", slot);
  for (auto& f : features) e.features.push_back(std::move(f));
  DataArea prg;
  prg.name = "prg";
  prg.chips.push_back(chip(0, 32768, 0x01020304u));
  e.areas.push_back(prg);
  return e;
}

// The number each slot has before an entry's features refine it. -1 marks a board that is known
// but has no number, which is a different result from a slot that isn't in the table.
BoardTable boards() {
  BoardTable t;
  t.mapperBySlot = {{"nrom", 0},  {"cnrom", 3},   {"namcot_3433", 88},     {"nina006", 79},
                    {"vrc2", 23}, {"vrc4", 25},   {"vrc6", 26},            {"x1_005", 80},
                    {"sunsoft2", 93}, {"discrete_74x161", 152}, {"unif_only", -1}};
  return t;
}

// A CRC in zlib starts from 0. Its return type may be wider than 32 bits, hence the cast.
uint32_t crcOf(const std::vector<uint8_t>& bytes) {
  return static_cast<uint32_t>(crc32_z(0UL, bytes.data(), bytes.size()));
}

}  // namespace

TEST(GamedbRomImage, ConcatenatesChipsInOffsetOrderSkippingReloadsAndFills) {
  // The two chips get different patterns, so joining them in the wrong order would give another
  // checksum.
  std::vector<uint8_t> low(16384), high(8192);
  for (size_t i = 0; i < low.size(); ++i) low[i] = static_cast<uint8_t>(i * 31);
  for (size_t i = 0; i < high.size(); ++i) high[i] = static_cast<uint8_t>(i ^ 0xA5);
  std::vector<uint8_t> whole = low;
  whole.insert(whole.end(), high.begin(), high.end());

  DataArea area;
  area.name = "prg";
  // Listed out of order, with a mirror of the low chip and a 0xFF fill.
  area.chips = {chip(0x8000, 8192, crcOf(high)), chip(0, 16384, crcOf(low)),
                chip(0x4000, 16384, 0, "reload"), chip(0xA000, 8192, 0, "fill")};
  uint32_t size = 0, crc = 0;
  std::string reason;
  ASSERT_TRUE(romImage(&area, &size, &crc, &reason)) << reason;
  // 16384 + 8192: the reload at 0x4000 and the fill at 0xA000 add nothing.
  EXPECT_EQ(size, 24576u);
  // romImage gets sizes and CRCs but no bytes, so it has to work out the checksum of the joined
  // image from those of the chips.
  EXPECT_EQ(crc, crcOf(whole));

  // An absent area is valid input and not an error. The outputs still hold the values from above,
  // so this also shows that they are overwritten with 0.
  ASSERT_TRUE(romImage(nullptr, &size, &crc, &reason));
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(crc, 0u);
}

TEST(GamedbRomImage, RefusesChipsItCannotAccountFor) {
  DataArea area;
  area.name = "prg";
  area.chips = {chip(0, 16384, 0x1234u, "load16_word")};
  uint32_t size = 0, crc = 0;
  std::string reason;
  EXPECT_FALSE(romImage(&area, &size, &crc, &reason));
  area.chips = {chip(0, 16384, 0)};
  // chip() sets hasCrc for an empty loadflag, so it is cleared by hand here. The flag decides, not
  // the value: a crc of 0 alone does not mean that it is missing.
  area.chips[0].hasCrc = false;
  EXPECT_FALSE(romImage(&area, &size, &crc, &reason));
  EXPECT_EQ(reason, "a ROM chip without a CRC");
}

TEST(GamedbMapper, RefinesBoardFamiliesPerEntry) {
  // Each case gives a slot, the features of the entry and the number expected from both.
  // namcot_3433 stands for 88 in boards(): the pcb NAMCOT-3443 keeps it, NAMCOT-3453 makes it 154
  // and NES-DRROM 206. For vrc2, pins 3 and 4 wired to A1 and A0 give 23; the other way round, pin
  // 21 decides between 22 and 25. For vrc4 the order of the pins counts as well as the lines: A2
  // with A3 gives 25, A3 with A2 gives 23.
  const struct {
    const char* slot;
    std::vector<std::pair<std::string, std::string>> features;
    int mapper;
  } cases[] = {
      {"cnrom", {}, 3},
      {"cnrom", {{"chr-pin26", "CE"}}, 185},
      {"namcot_3433", {}, 88},
      {"namcot_3433", {{"pcb", "NAMCOT-3443"}}, 88},
      {"namcot_3433", {{"pcb", "NAMCOT-3453"}}, 154},
      {"namcot_3433", {{"pcb", "NES-DRROM"}}, 206},
      {"namcot_3433", {{"pcb", "TENGEN-800030"}}, 206},
      {"nina006", {{"pcb", "AVE-NINA-06"}}, 79},
      {"nina006", {{"pcb", "UNL-SA-016-1M"}}, 146},
      {"vrc2", {{"vrc2-pin3", "PRG A1"}, {"vrc2-pin4", "PRG A0"}}, 23},
      {"vrc2", {{"vrc2-pin3", "PRG A0"}, {"vrc2-pin4", "PRG A1"}, {"vrc2-pin21", "NC"}}, 22},
      {"vrc2", {{"vrc2-pin3", "PRG A0"}, {"vrc2-pin4", "PRG A1"}, {"vrc2-pin21", "CHR A10"}}, 25},
      {"vrc4", {{"vrc4-pin3", "PRG A2"}, {"vrc4-pin4", "PRG A3"}}, 25},
      {"vrc4", {{"vrc4-pin3", "PRG A3"}, {"vrc4-pin4", "PRG A2"}}, 23},
      {"vrc4", {{"vrc4-pin3", "PRG A1"}, {"vrc4-pin4", "PRG A0"}}, 23},
      {"vrc4", {{"vrc4-pin3", "PRG A7"}, {"vrc4-pin4", "PRG A6"}}, 21},
      {"vrc4", {{"vrc4-pin3", "PRG A2"}, {"vrc4-pin4", "PRG A1"}}, 21},
      {"vrc6", {{"vrc6-pin9", "PRG A1"}}, 24},
      {"vrc6", {{"vrc6-pin9", "PRG A0"}}, 26},
      {"x1_005", {{"x1-pin17", "CHR A17"}}, 80},
      {"x1_005", {{"x1-pin17", "CIRAM A10"}}, 207},
      {"sunsoft2", {{"mirroring", "vertical"}}, 93},
      {"sunsoft2", {{"mirroring", "pcb_controlled"}}, 89},
      {"discrete_74x161", {{"mirroring", "vertical"}}, 70},
      {"discrete_74x161", {{"mirroring", "pcb_controlled"}}, 152},
  };
  for (const auto& c : cases) {
    // No case expects -1, so a lookup that reports Found without setting the number fails below.
    int mapper = -1;
    ASSERT_EQ(mapperForEntry(entry("x", c.slot, c.features), boards(), &mapper),
              MapperLookup::Found);
    EXPECT_EQ(mapper, c.mapper) << c.slot << " " << (c.features.empty() ? "" : c.features[0].second);
  }
  int mapper = 0;
  // Three failures are kept apart: the entry names no slot, the slot is listed with -1, or the
  // slot is not listed at all.
  EXPECT_EQ(mapperForEntry(entry("x", ""), boards(), &mapper), MapperLookup::NoSlot);
  EXPECT_EQ(mapperForEntry(entry("x", "unif_only"), boards(), &mapper), MapperLookup::NoNumber);
  EXPECT_EQ(mapperForEntry(entry("x", "nowhere"), boards(), &mapper), MapperLookup::UnknownSlot);
}

TEST(GamedbRow, MapsPublisherMirroringAndSizes) {
  // A missing publisher, an empty one and the markers for unknown and pirate all become ">", even
  // with a space inside the brackets. Brackets alone are not the test: another bracketed name is
  // kept as it is.
  const struct {
    bool hasPublisher;
    const char* publisher;
    const char* expected;
  } publishers[] = {{false, "", ">"},          {true, "", ">"},
                    {true, "<unknown>", ">"},  {true, "<pirate>", ">"},
                    {true, "< pirate>", ">"},  {true, "<Sachen>", "<Sachen>"},
                    {true, "Konami", "Konami"}};
  for (const auto& p : publishers) {
    SoftwareEntry e = entry("x", "nrom");
    e.hasPublisher = p.hasPublisher;
    e.publisher = p.publisher;
    TableRow row;
    std::string reason;
    ASSERT_TRUE(rowFromEntry(e, boards(), &row, &reason)) << reason;
    EXPECT_EQ(row.publisher, p.expected) << p.publisher;
  }
  // A null value means that the entry has no mirroring feature. Values without a code of their
  // own, such as "high", give 0 just as a missing feature does. Four-screen is 4 and not 3, in
  // line with the codes the table test allows.
  const struct {
    const char* value;
    int32_t code;
  } mirrorings[] = {{nullptr, 0},   {"horizontal", 1}, {"vertical", 2},
                    {"4screen", 4}, {"high", 0},       {"pcb_controlled", 0}};
  for (const auto& m : mirrorings) {
    SoftwareEntry e = entry("x", "nrom");
    if (m.value != nullptr) e.features.emplace_back("mirroring", m.value);
    TableRow row;
    std::string reason;
    ASSERT_TRUE(rowFromEntry(e, boards(), &row, &reason)) << reason;
    EXPECT_EQ(row.mirroring, m.code) << (m.value ? m.value : "none");
    // These come from the one chip that entry() adds; with no CHR area, both CHR values are 0.
    EXPECT_EQ(row.prgSize, 32768u);
    EXPECT_EQ(row.prgCrc, 0x01020304u);
    EXPECT_EQ(row.chrSize, 0u);
    EXPECT_EQ(row.chrCrc, 0u);
    EXPECT_EQ(row.altTitle, "");
    EXPECT_EQ(row.board, "nrom");
  }
}

TEST(GamedbRow, LeavesOutEntriesTheTableCannotHold) {
  // Takes the entry by value and returns the verdict alone; the row and the reason are dropped.
  const auto accepted = [](SoftwareEntry e) {
    TableRow row;
    std::string reason;
    return rowFromEntry(e, boards(), &row, &reason);
  };
  EXPECT_FALSE(accepted(entry("x", "unif_only")));
  EXPECT_FALSE(accepted(entry("x", "")));
  // 0 and 8192 lie below the minimum of 16384, and 4194304 above the maximum of 2097152. 34816
  // (32768 + 2048) and 1572864 (1048576 + 524288) lie within the range but are neither powers of
  // two nor among the other sizes allowed.
  for (const uint32_t prg : {0u, 8192u, 34816u, 1572864u, 4194304u}) {
    SoftwareEntry e = entry("x", "nrom");
    e.areas[0].chips = {chip(0, prg, 0x1u)};
    EXPECT_FALSE(accepted(e)) << prg;
  }
  // Both ends of the range are accepted, as are two of the sizes that are not powers of two.
  for (const uint32_t prg : {16384u, 81920u, 1310720u, 2097152u}) {
    SoftwareEntry e = entry("x", "nrom");
    e.areas[0].chips = {chip(0, prg, 0x1u)};
    EXPECT_TRUE(accepted(e)) << prg;
  }
}

TEST(GamedbBuild, PlacesPinnedRowsFlowsTheListAndCompletesWithCopies) {
  std::vector<SoftwareEntry> entries = {entry("a", "nrom"), entry("b", "nrom"),
                                        entry("skip", "unif_only"), entry("c", "nrom"),
                                        entry("d", "nrom")};
  // Row 2 takes entry "d" with two values replaced, row 4 copies row 2, and row 8 takes entry "a".
  std::vector<PinnedRow> pinned(3);
  pinned[0].row = 2;
  pinned[0].entry = "d";
  pinned[0].settings = {{"mapperNumber", "7"}, {"title", "D pinned"}};
  pinned[1].row = 4;
  pinned[1].copyOf = 2;
  pinned[2].row = 8;
  pinned[2].entry = "a";
  std::vector<MeasuredKey> keys(2);
  // This is the title after the pin's settings are applied, not "d (Test)", so the settings must
  // be in place before keys are matched by title.
  keys[0].title = "D pinned";
  keys[0].key = 0xAABBCCDDu;
  keys[1].row = 3;
  keys[1].key = 0x11223344u;

  std::vector<TableRow> rows;
  BuildReport report;
  std::string error;
  ASSERT_TRUE(buildTable(entries, boards(), pinned, keys, 9, &rows, &report, &error)) << error;
  // Rows 2, 4 and 8 are pinned. The entries left, "b" and "c", go in list order to the free rows 1
  // and 3; "skip" has no mapper number and takes no row. The rows still free, 5, 6, 7 and 9, then
  // copy rows 1, 2, 3 and 4 in turn. Row 9 names row 4 as its source, although row 4 is itself a
  // copy.
  const std::vector<std::string> origins = {"b",           "d", "c", "copy of row 2",
                                            "copy of row 1", "copy of row 2", "copy of row 3",
                                            "a",           "copy of row 4"};
  ASSERT_EQ(rows.size(), origins.size());
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].origin, origins[i]) << "row " << i + 1;
  EXPECT_EQ(rows[1].title, "D pinned");
  EXPECT_EQ(rows[1].mapperNumber, 7);
  EXPECT_EQ(rows[1].keyCrc, 0xAABBCCDDu);
  EXPECT_EQ(rows[3].keyCrc, 0xAABBCCDDu);  // a copy keeps its source's key
  EXPECT_EQ(rows[2].keyCrc, 0x11223344u);
  // Row 7 is a copy of row 3, so the key given for row 3 reaches it too.
  EXPECT_EQ(rows[6].keyCrc, 0x11223344u);
  EXPECT_EQ(rows[0].keyCrc, 0u);
  // Pinned entries count as coming from the list: a, b, c and d. With one pinned copy and four
  // added copies this makes the nine rows asked for.
  EXPECT_EQ(report.fromList, 4);
  EXPECT_EQ(report.pinnedCopies, 1);
  EXPECT_EQ(report.copiesAdded, 4);
  // Skipped entries are counted by reason, so the wording is part of what is tested; at() throws
  // if it differs.
  EXPECT_EQ(report.skipped.at("board without an iNES mapper number"), 1);
}

TEST(GamedbBuild, RefusesInconsistentInputs) {
  const std::vector<SoftwareEntry> entries = {entry("a", "nrom"), entry("b", "nrom")};
  std::vector<TableRow> rows;
  BuildReport report;
  std::string error;

  // A pin must name an entry that the list has.
  std::vector<PinnedRow> missing(1);
  missing[0].row = 1;
  missing[0].entry = "nosuch";
  EXPECT_FALSE(buildTable(entries, boards(), missing, {}, 3, &rows, &report, &error));

  EXPECT_FALSE(buildTable(entries, boards(), {}, {}, 1, &rows, &report, &error))
      << "more entries than rows";

  std::vector<MeasuredKey> unknownTitle(1);
  unknownTitle[0].title = "Nobody";
  unknownTitle[0].key = 1;
  EXPECT_FALSE(buildTable(entries, boards(), {}, unknownTitle, 3, &rows, &report, &error));

  // Entry "a" lands in row 1, so the row number and the title point to the same row with two
  // different keys.
  std::vector<MeasuredKey> twoKeys(2);
  twoKeys[0].row = 1;
  twoKeys[0].key = 1;
  twoKeys[1].title = "a (Test)";
  twoKeys[1].key = 2;
  EXPECT_FALSE(buildTable(entries, boards(), {}, twoKeys, 3, &rows, &report, &error));

  // Two entries fill rows 1 and 2, which makes row 3 a copy. A copy takes its key from its source,
  // so it can't be given one of its own.
  std::vector<MeasuredKey> copyRow(1);
  copyRow[0].row = 3;  // row 3 is a copy
  copyRow[0].key = 1;
  EXPECT_FALSE(buildTable(entries, boards(), {}, copyRow, 3, &rows, &report, &error));
}

TEST(GamedbFiles, ReadsMeasuredKeysByRowOrTitleAndRejectsZero) {
  std::vector<MeasuredKey> keys;
  std::string error;
  // A number in the first column is a row, other text a title. The key may have a 0x prefix and
  // lower-case digits, and the line may end in \r\n. The comment and the blank line give no key,
  // so two remain.
  const std::string good = writeFixture(
      "keys.tsv", "# comment\n84\tD79B6C3D\nSuper Mary (Asia?)\t0xd8f49994\r\n\n");
  ASSERT_TRUE(readMeasuredKeys(good, &keys, &error)) << error;
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].row, 84);
  EXPECT_EQ(keys[0].key, 0xD79B6C3Du);
  EXPECT_EQ(keys[1].title, "Super Mary (Asia?)");
  EXPECT_EQ(keys[1].key, 0xD8F49994u);

  // In turn: zero, which stands for no key; seven digits instead of eight; characters that are not
  // hexadecimal; and a space where the tab belongs.
  for (const char* bad : {"84\t00000000\n", "84\tD79B6C3\n", "84\tXYZ12345\n", "84 D79B6C3D\n"}) {
    keys.clear();
    EXPECT_FALSE(readMeasuredKeys(writeFixture("bad_keys.tsv", bad), &keys, &error)) << bad;
  }
}

TEST(GamedbFiles, ReadsPinnedRows) {
  std::vector<PinnedRow> pinned;
  std::string error;
  // "=1" makes row 5 a copy of row 1, while a plain name picks an entry. The third column holds
  // settings, whose values are kept as text: "88", not 88.
  ASSERT_TRUE(readPinnedRows(writeFixture("pinned.tsv", "# c\n1\tcontraj\n5\t=1\n9\tgauntlet\tmapperNumber=88\n"),
                             &pinned, &error))
      << error;
  ASSERT_EQ(pinned.size(), 3u);
  EXPECT_EQ(pinned[1].copyOf, 1);
  EXPECT_EQ(pinned[2].settings.at(0).second, "88");
  // In turn: a row that copies itself, a row that is not a number, a setting with an unknown name,
  // and a number setting whose value is a word.
  for (const char* bad : {"5\t=5\n", "x\tcontraj\n", "3\tgauntlet\tcolour=red\n",
                          "3\tgauntlet\tmapperNumber=eighty\n"}) {
    pinned.clear();
    EXPECT_FALSE(readPinnedRows(writeFixture("bad_pinned.tsv", bad), &pinned, &error)) << bad;
  }
}

TEST(GamedbFiles, ReadsTheSoftwareList) {
  // Covers what the reader has to decode: entities in text, UTF-8 in an attribute, a CRC in
  // hexadecimal without a prefix, and an offset with 0x.
  const std::string xml =
      "<?xml version=\"1.0\"?>\n"
      "<softwarelist name=\"nes\">\n"
      "\t<software name=\"game\" cloneof=\"parent\">\n"
      "\t\t<description>Game &amp; Co (Jpn)</description>\n"
      "\t\t<year>19?\?</year>\n"
      "\t\t<publisher>&lt;pirate&gt;</publisher>\n"
      "\t\t<info name=\"alt_title\" value=\"\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0\"/>\n"
      "\t\t<part name=\"cart\" interface=\"nes_cart\">\n"
      "\t\t\t<feature name=\"slot\" value=\"nrom\" />\n"
      "\t\t\t<dataarea name=\"prg\" size=\"32768\">\n"
      "\t\t\t\t<rom name=\"0.prg\" size=\"16384\" crc=\"d548307f\" offset=\"00000\" />\n"
      "\t\t\t\t<rom size=\"16384\" offset=\"0x4000\" loadflag=\"reload\" />\n"
      "\t\t\t</dataarea>\n"
      "\t\t</part>\n"
      "\t</software>\n"
      "</softwarelist>\n";
  std::vector<SoftwareEntry> entries;
  std::string error;
  ASSERT_TRUE(readSoftlist(writeFixture("list.xml", xml), &entries, &error)) << error;
  ASSERT_EQ(entries.size(), 1u);
  const SoftwareEntry& e = entries[0];
  EXPECT_EQ(e.name, "game");
  EXPECT_EQ(e.description, "Game & Co (Jpn)");
  EXPECT_EQ(e.year, "19??");
  // The reader decodes the entities but keeps the marker; it is rowFromEntry that later turns it
  // into ">".
  EXPECT_EQ(e.publisher, "<pirate>");
  EXPECT_EQ(e.altTitle, "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0");
  // The pointer is checked with ASSERT because the next line reads through it.
  ASSERT_NE(e.feature("slot"), nullptr);
  EXPECT_EQ(*e.feature("slot"), "nrom");
  ASSERT_NE(e.area("prg"), nullptr);
  // The reload chip stays in the list with its flag; leaving it out is the work of romImage.
  ASSERT_EQ(e.area("prg")->chips.size(), 2u);
  EXPECT_EQ(e.area("prg")->chips[0].crc, 0xD548307Fu);
  EXPECT_EQ(e.area("prg")->chips[1].offset, 0x4000u);
  EXPECT_EQ(e.area("prg")->chips[1].loadflag, "reload");

  // Elements left open make the whole read fail, even though a software element was begun.
  EXPECT_FALSE(readSoftlist(writeFixture("broken.xml", "<softwarelist><software name=\"x\">"),
                            &entries, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(readSoftlist(testing::TempDir() + "gamedb_no_such_file.xml", &entries, &error));
}

TEST(GamedbSource, WritesLiteralsThatCompileToTheSameText) {
  EXPECT_EQ(cppLiteral("Plain (USA)"), "\"Plain (USA)\"");
  EXPECT_EQ(cppLiteral("Say \"hi\" \\ now"), "\"Say \\\"hi\\\" \\\\ now\"");
  EXPECT_EQ(cppLiteral("19??"), "\"19?\\?\"");
  EXPECT_EQ(cppLiteral("?\?\?)"), "\"?\\?\\?)\"");
  // An octal escape ends after three digits at most, so the "b" stays a letter. A hexadecimal
  // escape has no such limit and would take it in as another digit.
  EXPECT_EQ(cppLiteral("a\tb"), "\"a\\011b\"");
  // UTF-8 bytes pass through unescaped, so titles stay readable in the generated source.
  EXPECT_EQ(cppLiteral("\xE3\x82\xB3"), "\"\xE3\x82\xB3\"");
}

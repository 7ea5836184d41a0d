// The cartridge list the dumps are checked against: what the generator makes
// of a list's entries, reading list files, and how a dump is matched.

#include "operations/cartridge_list/cartridge_list.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "cartridge_list_source.h"
#include "operations/cartridge_list/dump_verifier.h"
#include "softlist_reader.h"
#include "tests/support/crc32_forge.h"

namespace {

// Binary mode keeps line ends such as "\r\n" exactly as given. The stream is a temporary, closed
// at the end of its statement, so the file is complete before its path is returned.
std::string writeFixture(const std::string& name, const std::string& text) {
  const std::string path = testing::TempDir() + "cartlist_" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The i >> 8 term makes neighbouring 256-byte pages differ, as i * 7 alone repeats every 256
// bytes: with seed 1, byte 0 is 1 and byte 256 is 2. The two halves of a pattern of up to 64 KiB
// therefore differ, which the tests on repeated halves depend on. Two different seeds give buffers
// that differ in every byte.
std::vector<uint8_t> pattern(size_t size, uint8_t seed) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + seed + (i >> 8));
  return bytes;
}

uint32_t crcOf(const std::vector<uint8_t>& bytes) {
  return static_cast<uint32_t>(crc32_z(0UL, bytes.data(), bytes.size()));
}

// Padded with zeros to eight lower-case digits, so 0x123 becomes "00000123"; the ninth character
// is the terminator.
std::string hex8(uint32_t v) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(v));
  return text;
}

// Describes a chip as a list entry would. Without withSha1 the SHA-1 stays empty, as it is for a
// chip joined from parts, and a match then rests on size and CRC-32.
ListedChip chipOf(const std::vector<uint8_t>& bytes, bool withSha1, bool bad = false) {
  ListedChip chip;
  chip.size = static_cast<uint32_t>(bytes.size());
  chip.crc = crcOf(bytes);
  if (withSha1) chip.sha1 = sha1Hex(bytes.data(), bytes.size());
  chip.badDump = bad;
  return chip;
}

}  // namespace

// Follows a list through the whole chain: XML to entries, entries to text lines, a line back to a
// cartridge, and that cartridge to text again.
TEST(CartridgeListGenerator, JoinsChipsInListOrderAndKeepsMarks) {
  // PRG in two chips listed high half first (the list's order is the
  // cartridge's), plus a reload that adds nothing; CHR one chip marked as a
  // bad dump; battery RAM; vertical mirroring. A second entry has a chip
  // that was never dumped and is left out.
  const std::vector<uint8_t> prgA = pattern(16384, 1);
  const std::vector<uint8_t> prgB = pattern(16384, 2);
  const std::vector<uint8_t> chr = pattern(8192, 3);
  const std::string chrSha1 = sha1Hex(chr.data(), chr.size());
  const std::string xml =
      "<?xml version=\"1.0\"?>\n<softwarelist name=\"nes\">\n"
      "<software name=\"joined\"><description>Joined Cart</description><year>1990</year>"
      "<publisher>Maker</publisher><part name=\"cart\" interface=\"nes_cart\">"
      "<feature name=\"slot\" value=\"uxrom\"/><feature name=\"pcb\" value=\"TEST-UNROM\"/>"
      "<feature name=\"mirroring\" value=\"vertical\"/>"
      "<dataarea name=\"prg\" size=\"32768\">"
      "<rom name=\"b\" size=\"16384\" crc=\"" +
      hex8(crcOf(prgB)) + "\" sha1=\"" + sha1Hex(prgB.data(), prgB.size()) +
      "\" offset=\"0x4000\"/>"
      "<rom name=\"a\" size=\"16384\" crc=\"" +
      hex8(crcOf(prgA)) + "\" sha1=\"" + sha1Hex(prgA.data(), prgA.size()) +
      "\" offset=\"0x0000\"/>"
      "<rom size=\"16384\" offset=\"0x8000\" loadflag=\"reload\"/></dataarea>"
      "<dataarea name=\"chr\" size=\"8192\"><rom name=\"c\" size=\"8192\" crc=\"" +
      hex8(crcOf(chr)) + "\" sha1=\"" + chrSha1 +
      "\" offset=\"0\" status=\"baddump\"/></dataarea>"
      "<dataarea name=\"bwram\" size=\"8192\"/></part></software>\n"
      "<software name=\"undumped\"><description>Undumped</description><year>1991</year>"
      "<publisher>Maker</publisher><part name=\"cart\" interface=\"nes_cart\">"
      "<feature name=\"slot\" value=\"nrom\"/><dataarea name=\"prg\" size=\"16384\">"
      "<rom name=\"p\" size=\"16384\" offset=\"0\" status=\"nodump\"/></dataarea></part></software>\n"
      "</softwarelist>\n";
  std::vector<SoftwareEntry> entries;
  std::string error;
  ASSERT_TRUE(readSoftlist(writeFixture("joined.xml", xml), &entries, &error)) << error;
  const CartridgeLines result = cartridgeLines(entries);
  // The undumped entry yields no line but is counted under the reason for leaving it out.
  ASSERT_EQ(result.lines.size(), 1u);
  EXPECT_EQ(result.skipped.at("a ROM chip that was never dumped"), 1);

  ListedCartridge e;
  ASSERT_TRUE(CartridgeList::parseLine(result.lines[0], &e, &error)) << error;
  // The expected image is B then A, although B's offset is 0x4000 and A's is 0. Sorting by offset
  // would give another CRC-32. The size is 16384 + 16384 = 32768, with nothing added for the
  // reload.
  std::vector<uint8_t> prg = prgB;
  prg.insert(prg.end(), prgA.begin(), prgA.end());
  EXPECT_EQ(e.title, "Joined Cart");
  EXPECT_EQ(e.board, "uxrom");
  EXPECT_EQ(e.pcb, "TEST-UNROM");
  // 2 is the value the list uses for vertical mirroring.
  EXPECT_EQ(e.mirroring, 2);
  EXPECT_TRUE(e.battery);
  EXPECT_EQ(e.prg.size, 32768u);
  EXPECT_EQ(e.prg.crc, crcOf(prg));
  EXPECT_EQ(e.prg.sha1, "");  // joined: no single SHA-1
  EXPECT_FALSE(e.prg.badDump);
  EXPECT_EQ(e.chr.crc, crcOf(chr));
  // CHR comes from a single chip, so the SHA-1 given in the XML still describes the whole of it
  // and is kept.
  EXPECT_EQ(e.chr.sha1, chrSha1);
  EXPECT_TRUE(e.chr.badDump);
  // Formatting the parsed entry must give the same line back, so a field lost or altered on the
  // way through the parser shows here.
  EXPECT_EQ(CartridgeList::formatLine(e), result.lines[0]);
}

TEST(CartridgeListFile, RefusesBrokenLinesNamingThem) {
  // A valid line has 14 fields separated by tabs. The last eight are size, CRC-32, SHA-1 (or a
  // dash) and status, first for PRG and then for CHR.
  const std::string good = "name\tTitle\tnrom\tPCB\t2\t0\t32768\t0123abcd\t-\tgood\t8192\t89abcdef\t-\tbad";
  struct Case {
    const char* what;
    std::string line;
    const char* error;
  };
  // After the first case, each line has a single bad field, so the message expected can come from
  // that field alone.
  const Case cases[] = {
      {"a field missing", "name\tTitle", "2 fields, 14 expected"},
      {"mirroring 3", "name\tTitle\tnrom\tPCB\t3\t0\t32768\t0123abcd\t-\tgood\t8192\t89abcdef\t-\tgood",
       "bad mirroring"},
      {"short CRC", "name\tTitle\tnrom\tPCB\t2\t0\t32768\t0123abc\t-\tgood\t8192\t89abcdef\t-\tgood", "bad PRG CRC-32"},
      {"size not a number", "name\tTitle\tnrom\tPCB\t2\t0\t32K\t0123abcd\t-\tgood\t8192\t89abcdef\t-\tgood",
       "bad PRG size"},
      {"unknown status", "name\tTitle\tnrom\tPCB\t2\t0\t32768\t0123abcd\t-\tgood\t8192\t89abcdef\t-\tugly",
       "bad CHR status"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CartridgeList list;
    std::string error;
    EXPECT_FALSE(CartridgeList::parse("# heading\n" + good + "\n" + c.line + "\n", &list, &error));
    EXPECT_NE(error.find("line 3: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }

  CartridgeList list;
  std::string error;
  // Also covers a blank line and a Windows line end. A carriage return left in place would become
  // part of the last field, the CHR status, and spoil it.
  ASSERT_TRUE(CartridgeList::load(writeFixture("good.txt", "# heading\n\n" + good + "\r\n"), &list, &error)) << error;
  ASSERT_EQ(list.entries().size(), 1u);
  EXPECT_TRUE(list.entries()[0].chr.badDump);
  // An editor that saves UTF-8 with a byte-order mark puts it before the
  // heading (or the first entry): the list reads as without it.
  for (const std::string& text : {"# heading\n" + good + "\n", good + "\n"}) {
    // The list still holds the entry from the load before, so a size of 1 shows that parsing
    // replaces the contents instead of adding to them.
    ASSERT_TRUE(CartridgeList::parse("\xEF\xBB\xBF" + text, &list, &error)) << error;
    ASSERT_EQ(list.entries().size(), 1u);
    // In the second text the mark touches the first field directly; if it were not removed, it
    // would become part of this name.
    EXPECT_EQ(list.entries()[0].name, "name");
  }

  // A SHA-1 is taken in either case and kept in lower case, as the dump's
  // own is written; one with a character that is no hex digit is refused.
  const std::string upper = "name\tTitle\tnrom\tPCB\t2\t0\t32768\t0123abcd\t31B332F6BC338E058A7B958DCA285066C405B697"
                            "\tgood\t8192\t89abcdef\t-\tgood";
  ListedCartridge entry;
  ASSERT_TRUE(CartridgeList::parseLine(upper, &entry, &error)) << error;
  EXPECT_EQ(entry.prg.sha1, "31b332f6bc338e058a7b958dca285066c405b697");
  std::string notHex = upper;
  // Swaps one digit in the middle and keeps the length at 40, so only the check of the digits
  // themselves can refuse the line.
  notHex[notHex.find("31B3") + 20] = 'g';
  EXPECT_FALSE(CartridgeList::parseLine(notHex, &entry, &error));
  EXPECT_NE(error.find("bad PRG SHA-1"), std::string::npos) << error;

  EXPECT_FALSE(CartridgeList::load(testing::TempDir() + "cartlist_absent.txt", &list, &error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

// The dumped PRG is the same in every case; the verdict changes only with the entries listed and
// the CHR dumped.
TEST(DumpVerifier, BothChipsMustMatchAGoodEntry) {
  const std::vector<uint8_t> prg = pattern(32768, 5);
  const std::vector<uint8_t> chr = pattern(8192, 6);
  // Same size and CRC-32 as the real CHR, other bytes: only the SHA-1 tells.
  std::vector<uint8_t> forged = pattern(8192, 7);
  // The seed differs from the real CHR's, so the buffers remain different after the CRC-32 has
  // been forced.
  test_support::forceCrc32(forged.data(), forged.size(), crcOf(chr));
  ASSERT_EQ(crcOf(forged), crcOf(chr));

  // Only the CHR is marked bad here: one bad chip is enough to make a full match a BadDump. The
  // good entry is the same cartridge without the mark.
  ListedCartridge bad;
  bad.title = "Marked bad";
  bad.prg = chipOf(prg, true);
  bad.chr = chipOf(chr, true, true);
  ListedCartridge good = bad;
  good.title = "Good";
  good.chr.badDump = false;

  // A null title means that no entry may be reported. PrgOnly still names the entry whose PRG
  // matched, so that case has a title.
  struct Case {
    const char* what;
    std::vector<ListedCartridge> entries;
    const std::vector<uint8_t>* dumpedChr;
    DumpMatch match;
    const char* title;
  };
  const Case cases[] = {
      {"a good entry wins over an earlier bad one", {bad, good}, &chr, DumpMatch::Verified, "Good"},
      {"only a bad entry", {bad}, &chr, DumpMatch::BadDump, "Marked bad"},
      {"CRC-32 collision in CHR", {good}, &forged, DumpMatch::PrgOnly, "Good"},
      {"empty list", {}, &chr, DumpMatch::NotListed, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CartridgeList list;
    for (const ListedCartridge& e : c.entries) list.add(e);
    const DumpVerdict v = verifyDump(list, prg.data(), prg.size(), c.dumpedChr->data(), c.dumpedChr->size());
    EXPECT_EQ(v.match, c.match);
    if (c.title == nullptr) {
      EXPECT_EQ(v.entry, nullptr);
    } else {
      ASSERT_NE(v.entry, nullptr);
      EXPECT_EQ(v.entry->title, c.title);
    }
    // The PRG's CRC-32 is expected in every verdict, also when the list is empty.
    EXPECT_EQ(v.prgCrc, crcOf(prg));
  }
}

// Copies of `unit` one after the other up to `size` bytes.
std::vector<uint8_t> repeated(const std::vector<uint8_t>& unit, size_t size) {
  // The unit must not be empty, or the loop would never end. Whole copies are added until the size
  // is reached and the excess is cut off: a 2048-byte unit for 8192 bytes is copied four times.
  std::vector<uint8_t> bytes;
  while (bytes.size() < size) bytes.insert(bytes.end(), unit.begin(), unit.end());
  bytes.resize(size);
  return bytes;
}

// A cartridge whose chip is smaller than an image states (8 KiB of PRG, as
// Galaxian's; 2 KiB of CHR) is read over and over into the smallest image,
// and verified so; a larger read of it is a size chosen too large, as for
// any chip.
TEST(DumpVerifier, AChipSmallerThanAnImageStatesIsFoundInTheSmallestImage) {
  const std::vector<uint8_t> prg8 = pattern(8192, 11);
  const std::vector<uint8_t> chr2 = pattern(2048, 12);
  const std::vector<uint8_t> chr8 = pattern(8192, 13);
  ListedCartridge smallPrg;
  smallPrg.title = "Small PRG";
  smallPrg.prg = chipOf(prg8, true);
  smallPrg.chr = chipOf(chr8, true);
  ListedCartridge smallChr;
  smallChr.title = "Small CHR";
  // Lists the doubled PRG as a full 16 KiB chip, so the same 16 KiB dump fits the PRG of both
  // entries and the CHR decides between them. With chr8 the match is the small PRG; with chr2
  // repeated it is the small CHR, and prgSmaller stays false.
  smallChr.prg = chipOf(repeated(prg8, 16384), false);
  smallChr.chr = chipOf(chr2, true);
  CartridgeList list;
  list.add(smallPrg);
  list.add(smallChr);
  std::vector<uint8_t> nearly = repeated(prg8, 16384);
  // One flipped bit in the last byte makes the halves differ, so this is neither the listed 16 KiB
  // chip nor two copies of the 8 KiB one.
  nearly.back() ^= 1;

  // prgRepeats is expected only for the 32 KiB read, whose second 16 KiB equals the first. The 16
  // KiB read has equal halves too, but there the listed 8 KiB chip accounts for them and
  // prgSmaller is set instead.
  const struct {
    const char* what;
    std::vector<uint8_t> prg;
    std::vector<uint8_t> chr;
    DumpMatch match;
    bool prgSmaller;
    bool chrSmaller;
    bool prgRepeats;
  } cases[] = {
      {"8 KiB PRG twice in 16 KiB", repeated(prg8, 16384), chr8, DumpMatch::Verified, true, false, false},
      {"8 KiB PRG four times in 32 KiB", repeated(prg8, 32768), chr8, DumpMatch::NotListed, false, false, true},
      {"16 KiB whose halves differ", nearly, chr8, DumpMatch::NotListed, false, false, false},
      {"2 KiB CHR four times in 8 KiB", repeated(prg8, 16384), repeated(chr2, 8192), DumpMatch::Verified, false,
       true, false},
      {"2 KiB CHR in 16 KiB", repeated(prg8, 16384), repeated(chr2, 16384), DumpMatch::PrgOnly, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DumpVerdict v = verifyDump(list, c.prg.data(), c.prg.size(), c.chr.data(), c.chr.size());
    EXPECT_EQ(v.match, c.match);
    EXPECT_EQ(v.prgSmallerThanImage, c.prgSmaller);
    EXPECT_EQ(v.chrSmallerThanImage, c.chrSmaller);
    EXPECT_EQ(v.prgRepeats, c.prgRepeats);
    // The CRC-32 covers all the bytes dumped, repeats included, and not just the smaller chip that
    // was recognised.
    EXPECT_EQ(v.prgCrc, crcOf(c.prg));
  }
}

TEST(DumpVerifier, RepeatedHalvesAreNoticed) {
  std::vector<uint8_t> twice = pattern(16384, 9);
  twice.insert(twice.end(), twice.begin(), twice.end());
  std::vector<uint8_t> nearly = twice;
  // Only the very last byte differs, so a comparison that stopped early would miss it.
  nearly.back() ^= 1;
  EXPECT_TRUE(secondHalfRepeats(twice.data(), twice.size()));
  EXPECT_FALSE(secondHalfRepeats(nearly.data(), nearly.size()));
  // With no bytes there is nothing to repeat, so the answer is false even though two empty halves
  // are equal.
  EXPECT_FALSE(secondHalfRepeats(twice.data(), 0));
}

TEST(BuiltInCartridgeList, CarriesTheWholeListWithItsHashes) {
  const CartridgeList& list = CartridgeList::builtIn();
  // The exact count makes a lost entry fail the test; a change to the list that adds or removes
  // entries needs a new number here.
  EXPECT_EQ(list.entries().size(), 4171u);
  const ListedCartridge* smb = nullptr;
  int bad = 0;
  for (const ListedCartridge& e : list.entries()) {
    if (e.name == "smb") smb = &e;
    // Counts an entry once even if both of its chips are marked. The count only has to be above
    // zero, which shows that the marks reach the built-in list.
    if (e.prg.badDump || e.chr.badDump) ++bad;
  }
  ASSERT_NE(smb, nullptr);
  EXPECT_EQ(smb->title, "Super Mario Bros. (Euro, Rev. A)");
  EXPECT_EQ(smb->pcb, "NES-NROM-256");
  EXPECT_EQ(smb->mirroring, 2);
  EXPECT_EQ(smb->prg.crc, 0x967a605fu);
  EXPECT_EQ(smb->prg.sha1, "31b332f6bc338e058a7b958dca285066c405b697");
  EXPECT_EQ(smb->chr.crc, 0x867b51adu);
  EXPECT_GT(bad, 0);
}

// The check of a dump against the built-in list reads only the entries with
// the dump's PRG; its verdict must be the whole list's. The fixture is an
// entry without SHA-1s (chips joined from parts), whose CRC-32s can be forged.
TEST(BuiltInCartridgeList, PrgCandidatesGiveTheWholeListsVerdict) {
  const CartridgeList& whole = CartridgeList::builtIn();
  // Takes the first entry that has CHR and no SHA-1 for either chip; a SHA-1 could not be met by
  // forged bytes.
  const ListedCartridge* joined = nullptr;
  for (const ListedCartridge& e : whole.entries())
    if (e.prg.sha1.empty() && e.chr.sha1.empty() && e.chr.size > 0 && joined == nullptr) joined = &e;
  ASSERT_NE(joined, nullptr);
  // The fill value does not matter: the right size and a forced CRC-32 are all this entry can be
  // matched by.
  std::vector<uint8_t> prg(joined->prg.size, 0x11);
  std::vector<uint8_t> chr(joined->chr.size, 0x22);
  test_support::forceCrc32(prg.data(), prg.size(), joined->prg.crc);

  const struct {
    const char* what;
    uint32_t chrCrc;
    bool listedPrg;
    DumpMatch match;
  } cases[] = {
      {"both chips listed", joined->chr.crc, true, DumpMatch::Verified},
      {"CHR not listed", joined->chr.crc ^ 1, true, DumpMatch::PrgOnly},
      {"PRG not listed", joined->chr.crc, false, DumpMatch::NotListed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> dumpedPrg = prg;
    // A single flipped bit always changes a CRC-32, so the PRG no longer matches the chosen entry.
    if (!c.listedPrg) dumpedPrg[0] ^= 1;
    // The same buffer is forced again for each case, so no case depends on the CRC-32 left by the
    // one before.
    test_support::forceCrc32(chr.data(), chr.size(), c.chrCrc);
    const DumpVerdict expected = verifyDump(whole, dumpedPrg.data(), dumpedPrg.size(), chr.data(), chr.size());
    const DumpVerdict verdict = verifyDumpAgainstBuiltIn(dumpedPrg.data(), dumpedPrg.size(), chr.data(), chr.size());
    // The whole list's verdict is checked against the table first; otherwise both routes could
    // agree on a wrong answer unnoticed.
    EXPECT_EQ(expected.match, c.match);
    EXPECT_EQ(verdict.match, expected.match);
    // Stops here if only one verdict has an entry, so that the comparison below can dereference
    // both.
    ASSERT_EQ(verdict.entry == nullptr, expected.entry == nullptr);
    if (verdict.entry != nullptr) {
      // The entries may belong to different lists, so their text is compared and not their
      // addresses.
      EXPECT_EQ(CartridgeList::formatLine(*verdict.entry), CartridgeList::formatLine(*expected.entry));
    }
    EXPECT_EQ(verdict.prgCrc, expected.prgCrc);
    EXPECT_EQ(verdict.chrCrc, expected.chrCrc);
  }
  // A PRG the list names several times: every entry with it, in list order.
  std::vector<const ListedCartridge*> sharing;
  // Stops at the first PRG found more than once. Every entry matches at least itself, so if no PRG
  // were shared, one element would remain and the assertion after the loop would fail.
  for (const ListedCartridge& shared : whole.entries()) {
    sharing.clear();
    for (const ListedCartridge& e : whole.entries())
      if (e.prg.size == shared.prg.size && e.prg.crc == shared.prg.crc) sharing.push_back(&e);
    if (sharing.size() > 1) break;
  }
  ASSERT_GT(sharing.size(), 1u);
  const CartridgeList& candidates = CartridgeList::builtInWithPrg(sharing[0]->prg.size, sharing[0]->prg.crc);
  ASSERT_EQ(candidates.entries().size(), sharing.size());
  // Comparing position by position also checks that the candidates keep the whole list's order.
  for (size_t i = 0; i < sharing.size(); ++i) EXPECT_EQ(candidates.entries()[i].name, sharing[i]->name);
}


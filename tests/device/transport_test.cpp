#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "device/mailbox_transport.h"
#include "reader_directory.h"

namespace {

// ---- Finding the reader -------------------------------------------------

struct FindCase {
  const char* name;
  // Size of B-DRIVER.DMP on each candidate root r0, r1, r2 (-1: no file).
  std::vector<long> answerSizes;
  int expectedRoot;  // index of the root that wins, -1 for none
};

const FindCase kFindCases[] = {
    {"LowerRootWins", {kAnswerFileSize, kAnswerFileSize}, 0},
    {"ProbeTooShortIsPassedOver", {0x8000, 0x8000 + 1}, 1},
    {"MissingFileIsPassedOver", {-1, -1, 0x8000 + 1}, 2},
    {"NoRootAnswers", {-1, 0x8000}, -1},
    {"NoCandidates", {}, -1},
};

void PrintTo(const FindCase& c, std::ostream* out) { *out << c.name; }

class FindDevice : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindDevice, ChoosesTheFirstRootThatAnswersTheProbe) {
  const FindCase& c = GetParam();
  const fs::path parent = makeTempDirectory(fs::temp_directory_path());
  std::vector<std::string> roots;
  for (size_t i = 0; i < c.answerSizes.size(); ++i) {
    const fs::path root = parent / ("r" + std::to_string(i));
    fs::create_directory(root);
    if (c.answerSizes[i] >= 0)
      writeFile(root / "B-DRIVER.DMP", std::vector<uint8_t>(static_cast<size_t>(c.answerSizes[i]), 7));
    roots.push_back(root.string());
  }
  // The enumeration's order must not matter: offer the roots backwards.
  ReaderRoots candidates(std::vector<std::string>(roots.rbegin(), roots.rend()));
  EXPECT_EQ(findDevice(), c.expectedRoot >= 0);
  if (c.expectedRoot >= 0) {
    EXPECT_EQ(deviceRoot, roots[static_cast<size_t>(c.expectedRoot)]);
  }
  fs::remove_all(parent);
}

INSTANTIATE_TEST_SUITE_P(Roots, FindDevice, ::testing::ValuesIn(kFindCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Commands and reads through the reader's files ----------------------

class Transport : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(findDevice()); }

  ReaderDirectory reader;
  ReaderRoots candidates{{reader.root().string()}};
};

TEST_F(Transport, BatchIsOneFileWithMarkerAndCrcPerSector) {
  std::vector<uint8_t> batch(3 * kSectorSize, 0);
  for (int i = 0; i < 3; ++i) batch[static_cast<size_t>(i) * kSectorSize + 1] = static_cast<uint8_t>(i + 1);
  ASSERT_EQ(sendCommand(batch.data(), static_cast<int>(batch.size())), 1536);

  std::vector<uint8_t> expected;
  const SectorBytes sectors[] = {{{{1, 1}}, 0x6D8D}, {{{1, 2}}, 0xC444}, {{{1, 3}}, 0xA303}};
  for (const SectorBytes& s : sectors) {
    const std::vector<uint8_t> one = expectedSector(s);
    expected.insert(expected.end(), one.begin(), one.end());
  }
  EXPECT_EQ(reader.lastCommand(), expected);
  EXPECT_EQ(batch, expected) << "the caller's batch is stamped in place";
}

TEST_F(Transport, EmptyBatchTruncatesTheCommandFile) {
  writeFile(reader.commandFile(), std::vector<uint8_t>(2048, 1));
  EXPECT_EQ(sendCommand(nullptr, 0), 0);
  EXPECT_TRUE(fs::exists(reader.commandFile()));
  EXPECT_EQ(fs::file_size(reader.commandFile()), 0u);
}

TEST_F(Transport, UnwritableCommandFileGivesZero) {
  fs::create_directory(reader.commandFile());
  uint8_t sector[kSectorSize] = {};
  EXPECT_EQ(sendCommand(sector, kSectorSize), 0);
}

TEST_F(Transport, ShortReadGoesThroughTheBounceBuffer) {
  const std::vector<uint8_t> rom = patternBytes(0x10000);
  writeFile(reader.dumpFile(), rom);
  std::memset(bounceBuffer, 0xEE, sizeof bounceBuffer);
  uint8_t byte = 0;
  EXPECT_EQ(readDumpData(0xE000, &byte, 1), 1);
  EXPECT_EQ(byte, rom[0xE000]);
  // The whole 1024 bytes at 57344 were fetched.
  EXPECT_TRUE(std::equal(bounceBuffer, bounceBuffer + kBounceSize, rom.begin() + 57344));
}

TEST_F(Transport, LongReadGoesStraightToTheCaller) {
  const std::vector<uint8_t> rom = patternBytes(0x10000);
  writeFile(reader.dumpFile(), rom);
  std::memset(bounceBuffer, 0xEE, sizeof bounceBuffer);
  std::vector<uint8_t> data(8192);
  EXPECT_EQ(readDumpData(0xE000, data.data(), 8192), 8192);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), rom.begin() + 0xE000));
  // Exactly 1024 bytes is already a long read.
  EXPECT_EQ(readDumpData(0x8000, data.data(), 1024), 1024);
  EXPECT_TRUE(std::equal(data.begin(), data.begin() + 1024, rom.begin() + 0x8000));
  EXPECT_EQ(bounceBuffer[0], 0xEE);
  EXPECT_EQ(bounceBuffer[kBounceSize - 1], 0xEE);
}

TEST_F(Transport, AnswerReadsAtOffset) {
  const std::vector<uint8_t> record = patternBytes(20, 40);
  reader.setAnswer(8192, record);
  std::vector<uint8_t> got(20);
  EXPECT_EQ(readDeviceData(8192, got.data(), 20), 20);
  EXPECT_EQ(got, record);
}

TEST_F(Transport, ReadsNearTheEndDeliverWhatIsThere) {
  writeFile(reader.dumpFile(), patternBytes(0x2000 + 10));
  uint8_t bytes[20] = {};
  EXPECT_EQ(readDumpData(0x2000, bytes, 20), 10);
  EXPECT_EQ(readDumpData(0x2000 + 10, bytes, 20), 0);
  std::vector<uint8_t> big(4096);
  EXPECT_EQ(readDumpData(0x1000, big.data(), 4096), 4096);
  EXPECT_EQ(readDumpData(0x1800, big.data(), 4096), 0x800 + 10);
  fs::remove(reader.dumpFile());
  EXPECT_EQ(readDumpData(0, bytes, 20), 0);
  EXPECT_EQ(readDumpData(0, big.data(), 4096), 0);
}

// ---- The file primitives on the filesystems at hand ---------------------

std::vector<fs::path> scratchFilesystems() {
  std::vector<fs::path> places{fs::temp_directory_path()};
  if (fs::is_directory("/dev/shm") && access("/dev/shm", W_OK) == 0) places.push_back("/dev/shm");
  return places;
}

struct ReadCase {
  uint32_t offset;
  uint32_t count;
  int expected;
};

TEST(FilePrimitives, UnbufferedReadsAtAnyOffsetAndLength) {
  const size_t size = 3 * 4096 + 123;
  const std::vector<uint8_t> content = patternBytes(size);
  const ReadCase cases[] = {
      {0, 1, 1},           {1, 4095, 4095},     {4095, 2, 2},     {4096, 4096, 4096},
      {5000, 7000, 7000},  {0, 12411, 12411},   {12400, 100, 11}, {12411, 5, 0},
      {20000, 5, 0},       {511, 513, 513},     {0, 0, 0},
  };
  for (const fs::path& place : scratchFilesystems()) {
    const fs::path dir = makeTempDirectory(place);
    const fs::path file = dir / "DUMP.ROM";
    writeFile(file, content);
    for (const ReadCase& c : cases) {
      SCOPED_TRACE(place.string() + " offset " + std::to_string(c.offset) + " count " +
                   std::to_string(c.count));
      std::vector<uint8_t> got(c.count + 1, 0xEE);
      ASSERT_EQ(readAtOffset(file.c_str(), got.data(), c.count, c.offset), c.expected);
      EXPECT_TRUE(std::equal(got.begin(), got.begin() + c.expected, content.begin() + c.offset));
      EXPECT_EQ(got[static_cast<size_t>(c.expected)], 0xEE) << "nothing past the delivered bytes";
    }
    EXPECT_EQ(readAtOffset((dir / "absent").c_str(), nullptr, 10, 0), 0);
    fs::remove_all(dir);
  }
}

TEST(FilePrimitives, ReadFallsBackWhereDirectAccessIsRefused) {
  // procfs refuses O_DIRECT at open.
  std::ifstream in("/proc/version");
  std::stringstream text;
  text << in.rdbuf();
  const std::string expected = text.str();
  ASSERT_GT(expected.size(), 10u);
  std::vector<char> got(expected.size());
  EXPECT_EQ(readAtOffset("/proc/version", got.data(), static_cast<uint32_t>(got.size()), 0),
            static_cast<int>(expected.size()));
  EXPECT_EQ(std::string(got.begin(), got.end()), expected);
  EXPECT_EQ(readAtOffset("/proc/version", got.data(), 4, 5), 4);
  EXPECT_EQ(std::string(got.begin(), got.begin() + 4), expected.substr(5, 4));
}

TEST(FilePrimitives, WriteReplacesTheWholeFile) {
  const size_t sizes[] = {0, 1, 511, 512, 1536, 4096 + 100, 70000};
  for (const fs::path& place : scratchFilesystems()) {
    const fs::path dir = makeTempDirectory(place);
    const fs::path file = dir / "CMD.CMD";
    for (size_t size : sizes) {
      SCOPED_TRACE(place.string() + " size " + std::to_string(size));
      writeFile(file, std::vector<uint8_t>(9000, 0x77));
      const std::vector<uint8_t> content = patternBytes(size, static_cast<unsigned>(size));
      EXPECT_EQ(writeNewFile(file.c_str(), content.data(), static_cast<uint32_t>(size)),
                static_cast<int>(size));
      EXPECT_EQ(readFile(file), content);
    }
    EXPECT_EQ(writeNewFile((dir / "no-such-dir" / "CMD.CMD").c_str(), "x", 1), 0);
    fs::remove_all(dir);
  }
}

TEST(FilePrimitives, WriteFallsBackWhereDirectAccessIsRefused) {
  // procfs refuses O_DIRECT at open; the process name is a writable file there.
  const char name[] = "holvin-devtest";
  EXPECT_EQ(writeNewFile("/proc/self/comm", name, sizeof name - 1), static_cast<int>(sizeof name - 1));
  std::ifstream in("/proc/self/comm");
  std::string got;
  std::getline(in, got);
  EXPECT_EQ(got, name);
}

}  // namespace

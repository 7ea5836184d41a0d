#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "device/service_commands.h"
#include "reader_directory.h"

namespace {

std::vector<uint8_t> bytesOf(const char* text, size_t size) {
  std::vector<uint8_t> bytes(size, 0);
  std::memcpy(bytes.data(), text, std::min(size, std::strlen(text)));
  return bytes;
}

class ServiceCommands : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(findDevice()); }

  ReaderDirectory reader;
  ReaderRoots candidates{{reader.root().string()}};
};

struct ServiceCase {
  const char* name;
  std::function<bool()> send;
  std::vector<SectorBytes> expected;
};

// Expected bytes written out by hand from the sector layouts; the CRCs were
// worked out by a separate encoder.
const std::vector<ServiceCase>& serviceCases() {
  static const std::vector<ServiceCase> cases = {
      {"DeviceKey", [] { uint8_t key[16]; return readDeviceKey(key, 16); },
       {{{{1, 0xF0}, {2, 0x04}}, 0x5436}}},
      {"DeviceStatus", [] { uint8_t status[4]; return readDeviceStatus(status, 4); },
       {{{{1, 0xF0}, {2, 0x06}}, 0x1E11}}},
      {"DeviceModeBoot", [] { const uint8_t tag[4] = {'B', 'O', 'O', 'T'}; return setDeviceMode(tag); },
       {{{{1, 0xF0}, {2, 0x07}, {3, 'B'}, {4, 'O'}, {5, 'O'}, {6, 'T'}}, 0xAAC0}}},
      {"DeviceModeNormal", [] { const uint8_t tag[4] = {0xFF, 0xFF, 0xFF, 0xFF}; return setDeviceMode(tag); },
       {{{{1, 0xF0}, {2, 0x07}, {3, 0xFF}, {4, 0xFF}, {5, 0xFF}, {6, 0xFF}}, 0x9585}}},
      {"UpdateRecordRead", [] { uint8_t record[20]; return readUpdateRecord(record, 20); },
       {{{{1, 0xF0}, {2, 0x08}}, 0xF8C5}}},
      {"UpdateRecordWrite",
       [] {
         const std::vector<uint8_t> record = bytesOf("NES_PCB02_FW302", 20);
         return sendUpdateRecord(record.data(), 16);
       },
       {{{{1, 0xF0}, {2, 0x09}, {3, 'N'}, {4, 'E'}, {5, 'S'}, {6, '_'}, {7, 'P'}, {8, 'C'}, {9, 'B'},
          {10, '0'}, {11, '2'}, {12, '_'}, {13, 'F'}, {14, 'W'}, {15, '3'}, {16, '0'}, {17, '2'}},
         0x0275}}},
      {"PrepareWrite", [] { return prepareFirmwareWrite(); }, {{{{1, 0xF0}, {2, 0x0A}}, 0xB2E2}}},
      {"BlockErase", [] { return eraseFirmwareBlock(0x08004400); },
       {{{{1, 0xF0}, {2, 0xE0}, {4, 0x44}, {6, 0x08}}, 0x8D42}}},
      {"BlockChecksum", [] { uint16_t sum; return readBlockChecksum(0x0800FC00, &sum); },
       {{{{1, 0xF0}, {2, 0xE2}, {4, 0xFC}, {6, 0x08}}, 0xC7ED}}},
      {"BlockWrite",
       [] {
         const uint8_t data[] = {0xDE, 0xAD, 0xBE, 0xEF, 0x01};
         return writeFirmwareData(0x08004000, data, 5);
       },
       {{{{1, 0xF0}, {2, 0xE4}, {4, 0x40}, {6, 0x08}, {7, 0x05},
          {12, 0xDE}, {13, 0xAD}, {14, 0xBE}, {15, 0xEF}, {16, 0x01}},
         0xD192}}},
      {"Restart", [] { return restartDevice() == kSectorSize; }, {{{{1, 0xF0}, {2, 0xFF}}, 0x765B}}},
  };
  return cases;
}

TEST_F(ServiceCommands, EverySectorKindMatchesItsLayout) {
  for (const ServiceCase& c : serviceCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.send());
    std::vector<uint8_t> expected;
    for (const SectorBytes& s : c.expected) {
      const std::vector<uint8_t> one = expectedSector(s);
      expected.insert(expected.end(), one.begin(), one.end());
    }
    EXPECT_EQ(reader.lastCommand(), expected);
  }
}

TEST_F(ServiceCommands, FirmwareDataIsChunkedBy472) {
  const std::vector<uint8_t> block = patternBytes(1024);
  const struct {
    int length;
    std::vector<int> chunkLengths;
  } cases[] = {{472, {472}}, {473, {472, 1}}, {1024, {472, 472, 80}}};
  for (const auto& c : cases) {
    SCOPED_TRACE("length " + std::to_string(c.length));
    EXPECT_TRUE(writeFirmwareData(0x08004000, block.data(), c.length));
    const std::vector<uint8_t> file = reader.lastCommand();
    ASSERT_EQ(file.size(), c.chunkLengths.size() * kSectorSize);
    for (size_t k = 0; k < c.chunkLengths.size(); ++k) {
      const uint8_t* sector = file.data() + k * kSectorSize;
      const uint32_t address = sector[3] | sector[4] << 8 | sector[5] << 16 | static_cast<uint32_t>(sector[6]) << 24;
      EXPECT_EQ(address, 0x08004000u + 472 * k);
      EXPECT_EQ(sector[7] | sector[8] << 8, c.chunkLengths[k]);
      EXPECT_TRUE(std::equal(sector + 12, sector + 12 + c.chunkLengths[k], block.begin() + 472 * k));
    }
  }
  EXPECT_FALSE(writeFirmwareData(0x08004000, block.data(), 0));
  EXPECT_EQ(fs::file_size(reader.commandFile()), 0u);
}

TEST_F(ServiceCommands, AFirmwareBlockTravelsAsThreeSectors) {
  std::vector<uint8_t> block(1024);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>((i * 7) & 0xFF);
  ASSERT_TRUE(writeFirmwareData(0x08004000, block.data(), 1024));
  const std::vector<uint8_t> file = reader.lastCommand();
  ASSERT_EQ(file.size(), 3u * kSectorSize);
  const uint16_t crcs[3] = {0x0962, 0x5F41, 0xA490};  // from the separate encoder
  for (size_t k = 0; k < 3; ++k)
    EXPECT_EQ(file[k * kSectorSize + 510] << 8 | file[k * kSectorSize + 511], crcs[k]);
}

TEST_F(ServiceCommands, AnswersAreReadAtOffsetZero) {
  const std::vector<uint8_t> key = patternBytes(16, 100);
  reader.setAnswer(0, key);
  std::vector<uint8_t> got(16);
  EXPECT_TRUE(readDeviceKey(got.data(), 16));
  EXPECT_EQ(got, key);

  reader.setAnswer(0, {0x34, 0x12});
  uint16_t sum = 0;
  EXPECT_TRUE(readBlockChecksum(0x08004000, &sum));
  EXPECT_EQ(sum, 0x1234);

  const std::vector<uint8_t> record = bytesOf("NES_PCB02_FW302", 20);
  reader.setAnswer(8192, record);
  got.assign(20, 0);
  EXPECT_TRUE(readFirmwareVersion(got.data(), 20));
  EXPECT_EQ(got, record);
}

TEST_F(ServiceCommands, StatusIsReadEvenWhenTheCommandCannotBeWritten) {
  fs::create_directory(reader.commandFile());
  reader.setAnswer(0, {'B', 'O', 'O', 'T', 0x34, 0x12});
  uint8_t status[4] = {};
  EXPECT_TRUE(readDeviceStatus(status, 4));
  EXPECT_EQ(std::memcmp(status, "BOOT", 4), 0);
  uint8_t record[20] = {};
  EXPECT_TRUE(readUpdateRecord(record, 20));

  uint8_t key[8] = {};
  EXPECT_FALSE(readDeviceKey(key, 8));
  uint16_t sum = 0;
  EXPECT_FALSE(readBlockChecksum(0x08004000, &sum));
  EXPECT_FALSE(setDeviceMode(status));
  EXPECT_FALSE(prepareFirmwareWrite());
  EXPECT_FALSE(eraseFirmwareBlock(0x08004000));
  EXPECT_FALSE(sendUpdateRecord(record, 16));
  EXPECT_FALSE(writeFirmwareData(0x08004000, record, 20));
  EXPECT_EQ(restartDevice(), 0);
}

TEST_F(ServiceCommands, NothingReadIsFailure) {
  fs::remove(reader.answerFile());
  uint8_t buffer[20] = {};
  uint16_t sum = 0;
  EXPECT_FALSE(readDeviceStatus(buffer, 4));
  EXPECT_FALSE(readDeviceKey(buffer, 16));
  EXPECT_FALSE(readBlockChecksum(0x08004000, &sum));
  EXPECT_FALSE(readFirmwareVersion(buffer, 20));
  EXPECT_FALSE(enterBootMode());
  EXPECT_FALSE(leaveBootMode());
}

struct ModeCase {
  const char* name;
  std::function<bool()> switchMode;
  std::vector<uint8_t> status;  // what the reader presents at offset 0
  bool expected;
  int commandWrites;  // 1: the status request alone; 3: status, mode tag, status
};

const std::vector<ModeCase>& modeCases() {
  static const std::vector<ModeCase> cases = {
      {"EnterWhenAlreadyInBoot", enterBootMode, {'B', 'O', 'O', 'T'}, true, 1},
      {"EnterButStatusStaysNormal", enterBootMode, {'0', 'K', 0, 0}, false, 3},
      {"LeaveWhenStatusIsFF", leaveBootMode, {0xFF, 0xFF, 0xFF, 0xFF}, true, 1},
      {"LeaveReachingNormal", leaveBootMode, {'0', 0, 0, 0}, true, 3},
      {"LeaveButStillInBoot", leaveBootMode, {'B', 'O', 'O', 'T'}, false, 3},
  };
  return cases;
}

TEST_F(ServiceCommands, ModeSwitches) {
  for (const ModeCase& c : modeCases()) {
    SCOPED_TRACE(c.name);
    reader.setAnswer(0, c.status);
    CommandWriteCounter writes(reader.root());
    EXPECT_EQ(c.switchMode(), c.expected);
    EXPECT_EQ(writes.take(), c.commandWrites);
    // Every path ends with a status request.
    EXPECT_EQ(reader.lastCommand(), expectedSector({{{1, 0xF0}, {2, 0x06}}, 0x1E11}));
  }
}

struct VersionCase {
  const char* record;
  FirmwareAge expected;
};

TEST(FirmwareVersionRule, JudgesOnlyTheReadersOwnTag) {
  const VersionCase cases[] = {
      {"NES_PCB02_FW301", FirmwareAge::Older},   {"NES_PCB02_FW300", FirmwareAge::Older},
      {"NES_PCB02_FW30", FirmwareAge::Older},    {"NES_PCB02_FW302", FirmwareAge::Current},
      {"NES_PCB02_FW309", FirmwareAge::Current}, {"NES_PCB02_FW3021", FirmwareAge::Current},
      {"BOOT0301", FirmwareAge::NotJudged},      {"NES_PCB02_FW312", FirmwareAge::NotJudged},
      {"nes_pcb02_fw302", FirmwareAge::NotJudged}, {"", FirmwareAge::NotJudged},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.record);
    EXPECT_EQ(judgeFirmwareVersion(bytesOf(c.record, 20).data()), c.expected);
  }
}

}  // namespace

// The reader's controller: version record, keys, status, modes, the boot
// loader and the firmware blocks, driven with sectors built by the device
// link.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "device/bus_commands.h"
#include "device/service_commands.h"
#include "sim/firmware.h"
#include "sim/reader.h"
#include "sim_test_support.h"

namespace {

using simtest::CapturedDrive;
using simtest::RecordingBoard;

const uint8_t kBootTag[4] = {'B', 'O', 'O', 'T'};
const uint8_t kLeaveTag[4] = {0xFF, 0xFF, 0xFF, 0xFF};

class ReaderServiceTest : public ::testing::Test {
 protected:
  explicit ReaderServiceTest(sim::FirmwareStart start = sim::FirmwareStart::Fw301, int badBlock = -1)
      : reader(board, options(start, badBlock), log.sink()) {}

  static sim::ControllerOptions options(sim::FirmwareStart start, int badBlock) {
    sim::ControllerOptions o = simtest::fixedKeyOptions(start);
    o.badChecksumBlock = badBlock;
    return o;
  }

  // Runs a device-link routine for its sectors only; its reads of the
  // scratch drive find nothing and are ignored.
  template <typename F>
  void send(F routine) {
    routine();
    ASSERT_GT(drive.deliver(reader), 0u);
  }

  std::string version() { return simtest::answerText(reader, 8192, 20); }
  std::vector<uint8_t> status() {
    send([] {
      uint8_t buffer[16];
      readDeviceStatus(buffer, 16);
    });
    return simtest::answerBytes(reader, 0, 16);
  }
  uint16_t checksum(uint32_t address) {
    send([address] {
      uint16_t out;
      readBlockChecksum(address, &out);
    });
    const std::vector<uint8_t> answer = simtest::answerBytes(reader, 0, 2);
    return static_cast<uint16_t>(answer[0] | answer[1] << 8);
  }
  void enterBoot() {
    send([] {
      uint8_t record[16] = {};
      std::memcpy(record, "NES_PCB02_FW301", 15);
      sendUpdateRecord(record, 16);
    });
    send([] { setDeviceMode(kBootTag); });
    send([] { restartDevice(); });
  }
  // The updater's block loop with plain content; returns the blocks rewritten.
  int writeFirmware(const std::vector<uint8_t>& content) {
    send([] { prepareFirmwareWrite(); });
    int rewritten = 0;
    for (int k = 0; k < sim::kFirmwareBlockCount; ++k) {
      const uint32_t address = sim::kFirmwareFlashBase + 1024u * k;
      const uint8_t* block = content.data() + 1024 * k;
      if (checksum(address) == sim::firmwareBlockChecksum(block)) continue;
      ++rewritten;
      send([address] { eraseFirmwareBlock(address); });
      send([address, block] { writeFirmwareData(address, block, 1024); });
    }
    return rewritten;
  }

  CapturedDrive drive;
  RecordingBoard board;
  simtest::LogLines log;
  sim::Reader reader;
};

TEST(ReaderFiles, VersionRecordAndProbeAreaPerStartState) {
  struct Case {
    sim::FirmwareStart start;
    const char* version;
  };
  const Case cases[] = {
      {sim::FirmwareStart::Fw300, "NES_PCB02_FW300"},
      {sim::FirmwareStart::Fw301, "NES_PCB02_FW301"},
      {sim::FirmwareStart::Fw302, "NES_PCB02_FW302"},
      {sim::FirmwareStart::BootLoader, "BOOT0301"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    RecordingBoard board;
    sim::Reader reader(board, simtest::fixedKeyOptions(c.start));
    EXPECT_EQ(simtest::answerText(reader, 8192, 20), c.version);
    EXPECT_EQ(simtest::answerBytes(reader, 8192, 20).size(), 20u);
    EXPECT_EQ(simtest::answerBytes(reader, 32768, 1024).size(), 1024u);
    EXPECT_EQ(simtest::answerText(reader, 32768, 16), sim::kHardwareIdentity);
  }
}

TEST_F(ReaderServiceTest, DeviceKeyIsTheSessionKeyInNormalModeAndTheXorKeyInTheBootLoader) {
  send([] {
    uint8_t key[16];
    readDeviceKey(key, 16);
  });
  EXPECT_EQ(simtest::answerBytes(reader, 0, 16), simtest::fixedSessionKey());

  enterBoot();
  send([] {
    uint8_t key[8];
    readDeviceKey(key, 8);
  });
  const sim::FirmwareXorKey xorKey = sim::defaultFirmwareXorKey();
  std::vector<uint8_t> expected(xorKey.begin(), xorKey.end());
  expected.resize(16, 0);  // the shorter answer replaces the longer one
  EXPECT_EQ(simtest::answerBytes(reader, 0, 16), expected);
}

TEST(ReaderKeys, SessionKeyDiffersBetweenMountsUnlessFixed) {
  RecordingBoard board;
  sim::ControllerOptions random;
  sim::Reader first(board, random), second(board, random);
  EXPECT_NE(first.controller().sessionKey(), second.controller().sessionKey());
  sim::Reader fixed(board, simtest::fixedKeyOptions());
  const auto key = fixed.controller().sessionKey();
  EXPECT_EQ(std::vector<uint8_t>(key.begin(), key.end()), simtest::fixedSessionKey());
}

TEST_F(ReaderServiceTest, AnswerStaysUntilTheNextAnsweringCommand) {
  send([] {
    uint8_t key[16];
    readDeviceKey(key, 16);
  });
  send([] { initCartridgePort(false); });
  send([] { prepareFirmwareWrite(); });  // refused in normal mode, answers nothing
  EXPECT_EQ(simtest::answerBytes(reader, 0, 16), simtest::fixedSessionKey());
}

TEST_F(ReaderServiceTest, UpdateFromOlderFirmwareChangesTheReportedVersion) {
  EXPECT_EQ(version(), "NES_PCB02_FW301");
  const std::vector<uint8_t> normal = status();
  EXPECT_EQ(normal[0], '0');

  enterBoot();
  EXPECT_EQ(version(), "BOOT0301");
  const std::vector<uint8_t> boot = status();
  EXPECT_EQ(std::string(boot.begin(), boot.begin() + 4), "BOOT");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(boot.data()) + 4), sim::kHardwareIdentity);
  send([] {
    uint8_t record[20];
    readUpdateRecord(record, 20);
  });
  EXPECT_EQ(simtest::answerText(reader, 0, 20), "NES_PCB02_FW301");

  const std::vector<uint8_t> target = sim::buildFirmwareContent(sim::kFirmwareTagFw302);
  const int rewritten = writeFirmware(target);
  EXPECT_GT(rewritten, 0);
  EXPECT_LT(rewritten, sim::kFirmwareBlockCount);  // the releases share blocks
  EXPECT_EQ(reader.controller().firmwareFlash(), target);
  for (int k = 0; k < sim::kFirmwareBlockCount; ++k)
    ASSERT_EQ(checksum(sim::kFirmwareFlashBase + 1024u * k), sim::firmwareBlockChecksum(target.data() + 1024 * k));

  send([] { setDeviceMode(kLeaveTag); });
  EXPECT_EQ(status()[0], '0');
  EXPECT_EQ(version(), "BOOT0301");  // the loader runs until the restart
  send([] { restartDevice(); });
  EXPECT_EQ(version(), "NES_PCB02_FW302");
  EXPECT_EQ(reader.rejectedSectors(), 0u) << log.lines.back();
}

TEST_F(ReaderServiceTest, BlockCommandsNeedTheBootLoaderAndPrepareWrite) {
  const uint32_t block5 = sim::kFirmwareFlashBase + 5 * 1024;
  send([block5] { eraseFirmwareBlock(block5); });
  EXPECT_TRUE(log.contains("REJECTED BlockErase $08005400: only the boot loader"));

  enterBoot();
  send([block5] { eraseFirmwareBlock(block5); });
  EXPECT_TRUE(log.contains("REJECTED BlockErase $08005400: firmware flash locked (no PrepareWrite)"));
  send([] { prepareFirmwareWrite(); });
  struct Case {
    uint32_t address;
    const char* reason;
  };
  const Case outside[] = {
      {0x08003C00, "BlockErase $08003C00: outside the firmware area"},
      {0x08010000, "BlockErase $08010000: outside the firmware area"},
  };
  for (const Case& c : outside) {
    SCOPED_TRACE(c.reason);
    send([&c] { eraseFirmwareBlock(c.address); });
    EXPECT_TRUE(log.contains(std::string("REJECTED ") + c.reason));
  }
  const uint8_t bytes[2] = {1, 2};
  send([&bytes] { writeFirmwareData(0x0800FFFF, bytes, 2); });
  EXPECT_TRUE(log.contains("REJECTED BlockWrite $0800FFFF: data runs past the firmware area"));
  EXPECT_EQ(reader.controller().firmwareFlash(), sim::buildFirmwareContent(sim::kFirmwareTagFw301));
}

TEST_F(ReaderServiceTest, WritingWithoutEraseLeavesTheAndOfOldAndNew) {
  enterBoot();
  const std::vector<uint8_t> target = sim::buildFirmwareContent(sim::kFirmwareTagFw302);
  const uint32_t address = sim::kFirmwareFlashBase + 40 * 1024;
  send([] { prepareFirmwareWrite(); });
  send([&] { writeFirmwareData(address, target.data() + 40 * 1024, 1024); });
  EXPECT_NE(checksum(address), sim::firmwareBlockChecksum(target.data() + 40 * 1024));
  send([address] { eraseFirmwareBlock(address + 17); });  // any address inside the block
  send([&] { writeFirmwareData(address, target.data() + 40 * 1024, 1024); });
  EXPECT_EQ(checksum(address), sim::firmwareBlockChecksum(target.data() + 40 * 1024));
}

TEST_F(ReaderServiceTest, LoaderWithBrokenFirmwareCannotBeLeft) {
  enterBoot();
  send([] { prepareFirmwareWrite(); });
  send([] { eraseFirmwareBlock(sim::kFirmwareFlashBase + 7 * 1024); });
  send([] { setDeviceMode(kLeaveTag); });
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(status().data()), 4), "BOOT");
  send([] { restartDevice(); });
  EXPECT_EQ(version(), "BOOT0301");
}

TEST_F(ReaderServiceTest, EnteringTheLoaderTwiceAndRestartingStaysInIt) {
  enterBoot();
  send([] { setDeviceMode(kBootTag); });
  send([] { restartDevice(); });
  EXPECT_EQ(version(), "BOOT0301");
  send([] { setDeviceMode(kLeaveTag); });
  send([] { restartDevice(); });
  EXPECT_EQ(version(), "NES_PCB02_FW301");  // the old firmware was never touched
}

TEST_F(ReaderServiceTest, LoaderOnlyCommandsAreRefusedByTheNormalFirmware) {
  send([] {
    uint8_t record[20];
    readUpdateRecord(record, 20);
  });
  send([] { prepareFirmwareWrite(); });
  EXPECT_EQ(reader.rejectedSectors(), 2u);
  EXPECT_TRUE(log.contains("REJECTED UpdateRecordRead"));
  EXPECT_TRUE(log.contains("REJECTED PrepareWrite"));
}

TEST_F(ReaderServiceTest, ModeChangesAndRestartsPowerTheCartridgePortOff) {
  send([] { initCartridgePort(false); });
  EXPECT_EQ(simtest::dumpBytes(reader, 0x8000, 1), std::vector<uint8_t>{RecordingBoard::prgByte(0x8000)});
  send([] { setDeviceMode(kBootTag); });
  EXPECT_EQ(simtest::dumpBytes(reader, 0x8000, 1), std::vector<uint8_t>{0xFF});
  send([] { initCartridgePort(false); });
  EXPECT_TRUE(log.contains("REJECTED bus command $01: the boot loader has no cartridge port"));
  send([] { setDeviceMode(kLeaveTag); });
  send([] { restartDevice(); });
  EXPECT_FALSE(reader.portPowered());
  send([] { initCartridgePort(false); });
  EXPECT_EQ(simtest::dumpBytes(reader, 0x8000, 1), std::vector<uint8_t>{RecordingBoard::prgByte(0x8000)});
}

class BootStartTest : public ReaderServiceTest {
 protected:
  BootStartTest() : ReaderServiceTest(sim::FirmwareStart::BootLoader) {}
};

TEST_F(BootStartTest, InterruptedUpdateKeepsTheLoaderUntilTheFirmwareIsComplete) {
  EXPECT_EQ(version(), "BOOT0301");
  send([] {
    uint8_t record[20];
    readUpdateRecord(record, 20);
  });
  EXPECT_EQ(simtest::answerText(reader, 0, 20), "NES_PCB02_FW301");
  send([] { restartDevice(); });
  EXPECT_EQ(version(), "BOOT0301");

  writeFirmware(sim::buildFirmwareContent(sim::kFirmwareTagFw302));
  send([] { setDeviceMode(kLeaveTag); });
  send([] { restartDevice(); });
  EXPECT_EQ(version(), "NES_PCB02_FW302");
}

class BadBlockTest : public ReaderServiceTest {
 protected:
  BadBlockTest() : ReaderServiceTest(sim::FirmwareStart::Fw301, 30) {}
};

TEST_F(BadBlockTest, DefectiveBlockNeverReportsAMatchingChecksum) {
  enterBoot();
  const std::vector<uint8_t> target = sim::buildFirmwareContent(sim::kFirmwareTagFw302);
  writeFirmware(target);
  EXPECT_EQ(reader.controller().firmwareFlash(), target);
  EXPECT_NE(checksum(sim::kFirmwareFlashBase + 30 * 1024), sim::firmwareBlockChecksum(target.data() + 30 * 1024));
  EXPECT_EQ(checksum(sim::kFirmwareFlashBase + 31 * 1024), sim::firmwareBlockChecksum(target.data() + 31 * 1024));
}

}  // namespace

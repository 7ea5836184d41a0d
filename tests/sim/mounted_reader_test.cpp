// End to end: holvin-sim mounted with FUSE (the tests' virtual reader fixture)
// and driven by the device link through the real files, as the program does.
// Skipped, with the reason, where FUSE cannot be used.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "device/bus_commands.h"
#include "device/drive_access.h"
#include "device/mailbox_transport.h"
#include "device/service_commands.h"
#include "sim/firmware.h"
#include "tests/support/virtual_reader.h"

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// An iNES image whose PRG bytes encode their bank and offset.
std::vector<uint8_t> inesImage(unsigned mapper, int prgBanks, int chrBanks, bool battery) {
  std::vector<uint8_t> bytes = {'N', 'E', 'S', 0x1A, static_cast<uint8_t>(prgBanks), static_cast<uint8_t>(chrBanks),
                                static_cast<uint8_t>(((mapper & 0x0F) << 4) | (battery ? 0x02 : 0)),
                                static_cast<uint8_t>(mapper & 0xF0)};
  bytes.resize(16, 0);
  for (int bank = 0; bank < prgBanks; ++bank)
    for (int i = 0; i < 16384; ++i) bytes.push_back(static_cast<uint8_t>(i % 7 == 0 ? bank : i * 3 + (i >> 8)));
  for (int i = 0; i < chrBanks * 8192; ++i) bytes.push_back(static_cast<uint8_t>(i ^ 0xA5));
  return bytes;
}

class MountedReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = test_support::VirtualReader::unavailable();
    if (!why.empty()) GTEST_SKIP() << "FUSE unavailable, virtual reader not mounted: " << why;
    mountPoint = reader.mountPoint();
    cartridge = reader.path("cart.nes");
    logPath = reader.path("commands.log");
  }

  void TearDown() override {
    if (reader.mounted()) unmount();
  }

  void writeCartridge(const std::vector<uint8_t>& image) {
    std::ofstream out(cartridge, std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  }

  // Mounts the cartridge with holvin-sim's options (blank-separated); false
  // (the test then returns) when it failed or when this machine does not let
  // FUSE mount (the test is skipped).
  bool mount(const std::string& options = "") {
    std::vector<std::string> words = {"--log=" + logPath};
    std::istringstream split(options);
    for (std::string word; split >> word;) words.push_back(word);
    const std::string why = reader.mount(cartridge, words);
    if (why.empty()) return true;
    if (test_support::VirtualReader::refusedHere(why)) {
      [&why] { GTEST_SKIP() << "FUSE unavailable, this machine refuses the mount: " << why; }();
      return false;
    }
    ADD_FAILURE() << "mounting failed: " << why;
    return false;
  }

  bool mountedNow() const { return reader.mounted(); }

  // Unmounts (with fusermount3, or by sending holvin-sim SIGTERM), waits for
  // holvin-sim to end and checks that it ended cleanly.
  void unmount(bool bySignal = false) {
    using Ending = test_support::VirtualReader::Ending;
    EXPECT_TRUE(reader.unmount(bySignal ? Ending::Terminate : Ending::Fusermount))
        << "holvin-sim did not end after the unmount, or its drive stayed";
    const std::string said = reader.output();
    EXPECT_EQ(said.find("Sanitizer"), std::string::npos) << said;
    EXPECT_EQ(said.find("runtime error"), std::string::npos) << said;
  }

  test_support::VirtualReader reader;
  std::string mountPoint, cartridge, logPath;
};

TEST_F(MountedReaderTest, FindInitReadAndFlashThroughTheRealFiles) {
  const std::vector<uint8_t> image = inesImage(0, 2, 1, false);
  writeCartridge(image);
  if (!mount("--flash")) return;

  ASSERT_TRUE(findDevice());
  EXPECT_EQ(deviceRoot, mountPoint);
  uint8_t version[20] = {};
  ASSERT_TRUE(readFirmwareVersion(version, 20));
  EXPECT_STREQ(reinterpret_cast<char*>(version), "NES_PCB02_FW302");

  ASSERT_GT(initCartridgePort(false), 0);
  std::vector<uint8_t> bank(8192);
  ASSERT_EQ(busOps.cpuRead(0xE000, bank.data(), 8192), 8192);
  EXPECT_TRUE(std::equal(bank.begin(), bank.end(), image.begin() + 16 + 0x6000)) << "$E000 is not the PRG's last 8 KiB";
  uint8_t one = 0;
  ASSERT_EQ(busOps.cpuRead(0xE001, &one, 1), 1);
  EXPECT_EQ(one, image[16 + 0x6001]);

  uint8_t key[16] = {};
  ASSERT_TRUE(readDeviceKey(key, 16));
  setFlashKey(key);
  int unlock[] = {0xD555, 0xAAAA, 0xD555, 0xD555, 0xAAAA, 0xD555};
  int erase[] = {0xAA, 0x55, 0x80, 0xAA, 0x55, 0x10};
  ASSERT_GT(busOps.cpuWriteFlash(unlock, erase, 6), 0);
  int polls = 0;
  for (one = 0; one != 0xFF && polls < 50; ++polls) ASSERT_EQ(busOps.cpuRead(0xE000, &one, 1), 1);
  ASSERT_EQ(one, 0xFF) << "the erase never completed";
  EXPECT_GT(polls, 1);
  std::vector<uint8_t> chunk(1000);
  for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<uint8_t>(0x3C ^ i ^ (i >> 3));
  ASSERT_GT(busOps.prgFlash(0x8000, chunk.data(), static_cast<int>(chunk.size())), 0);
  std::vector<uint8_t> flashed(1024);
  ASSERT_EQ(busOps.cpuRead(0x8000, flashed.data(), 1024), 1024);
  EXPECT_TRUE(std::equal(chunk.begin(), chunk.end(), flashed.begin()));
  EXPECT_EQ(flashed[1000], 0xFF);
}

TEST_F(MountedReaderTest, Mmc1ShowsItsLastBankAndKeepsBatteryRamAcrossMounts) {
  const std::vector<uint8_t> image = inesImage(1, 8, 0, true);
  writeCartridge(image);
  if (!mount()) return;
  ASSERT_TRUE(findDevice());
  ASSERT_GT(initCartridgePort(false), 0);
  std::vector<uint8_t> bank(8192);
  ASSERT_EQ(busOps.cpuRead(0xE000, bank.data(), 8192), 8192);
  EXPECT_EQ(bank[5], 7) << "bank number inside $E000";  // (0x2000 + 5) % 7 == 0
  EXPECT_TRUE(std::equal(bank.begin(), bank.end(), image.begin() + 16 + 7 * 16384 + 0x2000));

  std::vector<uint8_t> ram(300);
  for (size_t i = 0; i < ram.size(); ++i) ram[i] = static_cast<uint8_t>(i * 11 + 5);
  ASSERT_GT(busOps.ramWrite(0x6000, ram.data(), static_cast<int>(ram.size())), 0);
  std::vector<uint8_t> back(1024);
  ASSERT_EQ(busOps.cpuRead(0x6000, back.data(), 1024), 1024);
  EXPECT_TRUE(std::equal(ram.begin(), ram.end(), back.begin()));

  unmount(true);  // SIGTERM unmounts cleanly too
  const std::string save = readFile(reader.savePath());
  ASSERT_EQ(save.size(), 8192u);
  EXPECT_TRUE(std::equal(ram.begin(), ram.end(), reinterpret_cast<const uint8_t*>(save.data())));
  if (!mount()) return;
  ASSERT_TRUE(findDevice());
  ASSERT_GT(initCartridgePort(false), 0);
  std::fill(back.begin(), back.end(), 0);
  ASSERT_EQ(busOps.cpuRead(0x6000, back.data(), 1024), 1024);
  EXPECT_TRUE(std::equal(ram.begin(), ram.end(), back.begin())) << "the RAM did not come back from cart.sav";
}

TEST_F(MountedReaderTest, SectorWithWrongCrcIsRejectedAndLogged) {
  writeCartridge(inesImage(0, 2, 1, true));
  if (!mount()) return;
  ASSERT_TRUE(findDevice());
  ASSERT_GT(initCartridgePort(false), 0);

  int address = 0x6010, value = 0x99;
  ASSERT_GT(busOps.cpuWrite(&address, &value, 1), 0);
  std::vector<uint8_t> sector(kSectorSize, 0);
  sector[0] = 0x5A;
  sector[1] = 0x0E;
  sector[2] = 0x05;
  sector[4] = 0x10;
  sector[5] = 0x60;
  sector[8] = 1;
  sector[12] = 0x42;
  const uint16_t crc = sectorCrc(sector.data()) ^ 0x0100;
  sector[510] = crc >> 8;
  sector[511] = crc & 0xFF;
  const std::string command = drivePath(deviceRoot, "CMD.CMD");
  ASSERT_EQ(writeNewFile(command.c_str(), sector.data(), kSectorSize), kSectorSize);

  uint8_t byte = 0;
  ASSERT_EQ(busOps.cpuRead(0x6010, &byte, 1), 1);
  EXPECT_EQ(byte, 0x99);
  const std::string log = readFile(logPath);
  EXPECT_NE(log.find("CpuWrite $6010 <- $99"), std::string::npos) << log;
  EXPECT_NE(log.find("REJECTED bad CRC"), std::string::npos) << log;
}

TEST_F(MountedReaderTest, FirmwareUpdateThroughTheBootLoader) {
  writeCartridge(inesImage(0, 2, 1, false));
  if (!mount("--firmware=FW301")) return;
  ASSERT_TRUE(findDevice());
  uint8_t record[20] = {};
  ASSERT_TRUE(readFirmwareVersion(record, 20));
  EXPECT_EQ(judgeFirmwareVersion(record), FirmwareAge::Older);

  ASSERT_TRUE(sendUpdateRecord(record, 16));
  ASSERT_TRUE(enterBootMode());
  ASSERT_GT(restartDevice(), 0);
  ASSERT_TRUE(readFirmwareVersion(record, 20));
  EXPECT_EQ(std::memcmp(record, "BOOT0301", 8), 0);
  uint8_t update[20] = {};
  ASSERT_TRUE(readUpdateRecord(update, 20));
  EXPECT_EQ(std::memcmp(update, "NES_PCB02_FW301", 15), 0);
  uint8_t key[8] = {};
  ASSERT_TRUE(readDeviceKey(key, 8));
  EXPECT_EQ(std::memcmp(key, sim::defaultFirmwareXorKey().data(), 8), 0);

  // The program keeps its image XORed with the key and sends it plain.
  const std::vector<uint8_t> plain = sim::buildFirmwareContent(sim::kFirmwareTagFw302);
  std::vector<uint8_t> stored(plain);
  for (size_t i = 0; i < stored.size(); ++i) stored[i] ^= sim::defaultFirmwareXorKey()[i % 8];
  for (size_t i = 0; i < stored.size(); ++i) stored[i] ^= key[i % 8];
  ASSERT_TRUE(prepareFirmwareWrite());
  for (int k = 0; k < sim::kFirmwareBlockCount; ++k) {
    const uint32_t address = sim::kFirmwareFlashBase + 1024u * k;
    const uint16_t expected = sim::firmwareBlockChecksum(plain.data() + 1024 * k);
    uint16_t checksum = 0;
    if (readBlockChecksum(address, &checksum) && checksum == expected) continue;
    ASSERT_TRUE(eraseFirmwareBlock(address));
    ASSERT_TRUE(writeFirmwareData(address, stored.data() + 1024 * k, 1024));
    ASSERT_TRUE(readBlockChecksum(address, &checksum));
    EXPECT_EQ(checksum, expected) << "block " << k;
  }
  ASSERT_TRUE(leaveBootMode());
  ASSERT_GT(restartDevice(), 0);
  ASSERT_TRUE(readFirmwareVersion(record, 20));
  EXPECT_STREQ(reinterpret_cast<char*>(record), "NES_PCB02_FW302");
  EXPECT_EQ(judgeFirmwareVersion(record), FirmwareAge::Current);
}

TEST_F(MountedReaderTest, InjectedFaultsReachTheDeviceLink) {
  writeCartridge(inesImage(0, 2, 1, false));
  if (!mount("--fail-writes-after=1 --vanish-after=5")) return;
  ASSERT_TRUE(findDevice());                // read 1
  EXPECT_GT(initCartridgePort(false), 0);   // batch 1
  EXPECT_EQ(initCartridgePort(false), 0);   // batch 2 fails
  uint8_t byte = 0;
  EXPECT_EQ(busOps.cpuRead(0xE000, &byte, 1), 1);  // read 2
  EXPECT_EQ(busOps.cpuRead(0xE000, &byte, 1), 1);  // read 3
  EXPECT_EQ(busOps.cpuRead(0xE000, &byte, 1), 0);  // the reader is gone
  EXPECT_FALSE(findDevice());
  EXPECT_NE(readFile(logPath).find("! injected fault: this CMD.CMD batch fails"), std::string::npos);
}

TEST_F(MountedReaderTest, ShortAndFailingReadsShowAsSmallerCounts) {
  writeCartridge(inesImage(0, 2, 1, false));
  if (!mount("--short-reads-after=1 --fail-reads-after=3")) return;
  ASSERT_TRUE(findDevice());  // read 1, whole
  ASSERT_GT(initCartridgePort(false), 0);
  std::vector<uint8_t> bank(8192);
  const int got = busOps.cpuRead(0xE000, bank.data(), 8192);  // reads 2 and 3 come back short
  EXPECT_GT(got, 0);
  EXPECT_LT(got, 8192);
  EXPECT_EQ(busOps.cpuRead(0xE000, bank.data(), 8192), 0);  // read 4 fails
}

}  // namespace

namespace {

// Reads one line from `fd`, waiting at most a minute.
std::string lineFrom(int fd) {
  std::string line;
  char c = 0;
  pollfd ready = {fd, POLLIN, 0};
  while (poll(&ready, 1, 60000) > 0 && read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

}  // namespace

// However the process that mounted a reader ends (here SIGKILL, as a test
// runner's timeout kills), holvin-sim unmounts its drive and ends.
TEST_F(MountedReaderTest, ReaderGoesWithTheProcessThatMountedIt) {
  writeCartridge(inesImage(0, 2, 1, true));
  int report[2];
  ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    close(report[0]);
    test_support::VirtualReader its;
    const std::string why = its.mount(cartridge);
    const std::string said = why.empty() ? std::to_string(its.pid()) + " " + its.mountPoint() + "\n" : "! " + why + "\n";
    if (write(report[1], said.data(), said.size()) < 0) _exit(1);
    for (;;) pause();  // until killed
  }
  close(report[1]);
  const std::string said = lineFrom(report[0]);
  close(report[0]);
  kill(holder, SIGKILL);
  int status = 0;
  waitpid(holder, &status, 0);
  ASSERT_FALSE(said.empty() || said[0] == '!') << "the holder could not mount: " << said;

  const pid_t sim = static_cast<pid_t>(std::stol(said.substr(0, said.find(' '))));
  const std::string drive = said.substr(said.find(' ') + 1);
  const auto mountedAt = [&drive] {
    return readFile("/proc/self/mountinfo").find(" " + drive + " ") != std::string::npos;
  };
  for (int i = 0; i < 600 && (test_support::processRunning(sim) || mountedAt()); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(test_support::processRunning(sim)) << "holvin-sim outlived the process that mounted it";
  EXPECT_FALSE(mountedAt()) << drive << " is still mounted";
  std::error_code ignored;
  if (!mountedAt()) std::filesystem::remove_all(drive.substr(0, drive.rfind('/')), ignored);
}

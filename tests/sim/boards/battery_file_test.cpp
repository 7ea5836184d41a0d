// Battery RAM kept in the .sav file beside the cartridge image.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "sim/boards/battery_file.h"
#include "sim/boards/cartridge.h"
#include "synthetic_image.h"

namespace sim {
namespace {

class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    char pattern[] = "/tmp/holvin-boards-XXXXXX";
    path_ = ::mkdtemp(pattern);
  }
  ~TemporaryDirectory() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// An MMC1 cartridge with battery RAM, on disk.
std::string writeMmc1Cartridge(const TemporaryDirectory& dir) {
  const std::string path = dir.file("game.nes");
  writeFile(path, testing::inesFile(testing::syntheticImage(1, 128, 128, true)));
  return path;
}

TEST(BatteryFilePath, ReplacesTheExtension) {
  EXPECT_EQ(batteryFilePath("games/demo.nes"), "games/demo.sav");
  EXPECT_EQ(batteryFilePath("/a.b/cart"), "/a.b/cart.sav");
  EXPECT_EQ(batteryFilePath("/x/.hidden"), "/x/.hidden.sav");
}

TEST(Cartridge, BatteryRamSurvivesARemount) {
  TemporaryDirectory dir;
  const std::string image = writeMmc1Cartridge(dir);
  std::string error;
  {
    auto cart = Cartridge::open(image, BoardOptions{}, error);
    ASSERT_TRUE(cart) << error;
    EXPECT_EQ(cart->batteryFilePath(), dir.file("game.sav"));
    ASSERT_TRUE(cart->flushBatteryRam(error)) << error;
    EXPECT_FALSE(exists(dir.file("game.sav"))) << "nothing written while the RAM is unchanged";
    cart->board().cpuWrite(0x6000, 0x12);
    cart->board().cpuWrite(0x7FFF, 0x34);
    ASSERT_TRUE(cart->flushBatteryRam(error)) << error;
  }
  const std::vector<uint8_t> saved = readFile(dir.file("game.sav"));
  ASSERT_EQ(saved.size(), 8192u);
  EXPECT_EQ(saved[0], 0x12);
  EXPECT_EQ(saved[0x1FFF], 0x34);
  EXPECT_FALSE(exists(dir.file("game.sav.tmp")));

  auto cart = Cartridge::open(image, BoardOptions{}, error);
  ASSERT_TRUE(cart) << error;
  cart->board().powerOn();
  EXPECT_EQ(cart->board().cpuRead(0x6000), 0x12);
  EXPECT_EQ(cart->board().cpuRead(0x7FFF), 0x34);
}

TEST(Cartridge, SavesOnlyWhenTheRamChanged) {
  TemporaryDirectory dir;
  const std::string image = writeMmc1Cartridge(dir);
  std::string error;
  auto cart = Cartridge::open(image, BoardOptions{}, error);
  ASSERT_TRUE(cart) << error;
  cart->board().cpuWrite(0x6001, 0x01);
  ASSERT_TRUE(cart->flushBatteryRam(error)) << error;
  ASSERT_TRUE(exists(dir.file("game.sav")));
  ::unlink(dir.file("game.sav").c_str());
  ASSERT_TRUE(cart->flushBatteryRam(error)) << error;
  EXPECT_FALSE(exists(dir.file("game.sav"))) << "unchanged RAM was written again";
  cart->board().cpuWrite(0x6001, 0x02);
  ASSERT_TRUE(cart->flushBatteryRam(error)) << error;
  EXPECT_EQ(readFile(dir.file("game.sav"))[1], 0x02);
}

TEST(Cartridge, RefusesASaveOfAnotherSizeAndLeavesItAlone) {
  TemporaryDirectory dir;
  const std::string image = writeMmc1Cartridge(dir);
  const std::vector<uint8_t> foreign(2048, 0x77);
  writeFile(dir.file("game.sav"), foreign);
  std::string error;
  EXPECT_FALSE(Cartridge::open(image, BoardOptions{}, error));
  EXPECT_NE(error.find("holds 2048 bytes"), std::string::npos) << error;
  EXPECT_NE(error.find("game.sav"), std::string::npos) << error;
  EXPECT_EQ(readFile(dir.file("game.sav")), foreign);
}

TEST(Cartridge, BoardsWithoutBatteryKeepNoFile) {
  TemporaryDirectory dir;
  const std::string path = dir.file("plain.nes");
  writeFile(path, testing::inesFile(testing::syntheticImage(1, 128, 128, false)));
  std::string error;
  auto cart = Cartridge::open(path, BoardOptions{}, error);
  ASSERT_TRUE(cart) << error;
  EXPECT_EQ(cart->batteryFilePath(), "");
  cart->board().cpuWrite(0x6000, 0x55);
  ASSERT_TRUE(cart->flushBatteryRam(error)) << error;
  EXPECT_FALSE(exists(dir.file("plain.sav")));
}

TEST(Cartridge, OpenErrorsAreOneLineNamingTheImage) {
  TemporaryDirectory dir;
  const std::string path = dir.file("nanjing.nes");
  writeFile(path, testing::inesFile(testing::syntheticImage(163, 128, 128)));
  std::string error;
  EXPECT_FALSE(Cartridge::open(path, BoardOptions{}, error));
  EXPECT_EQ(error.rfind(path + ": mapper 163", 0), 0u) << error;
}

TEST(BatteryFile, AFailedSaveReportsAndKeepsTheOldFile) {
  TemporaryDirectory dir;
  // The target is a directory: the temporary file is written, the rename
  // fails, and the temporary file is removed again.
  const std::string target = dir.file("blocked.sav");
  ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);
  BatteryFile file(target);
  std::string error;
  EXPECT_FALSE(file.saveIfChanged(std::vector<uint8_t>(16, 1), error));
  EXPECT_NE(error.find("blocked.sav"), std::string::npos) << error;
  EXPECT_FALSE(exists(target + ".tmp"));

  BatteryFile missingDirectory(dir.file("no/such/dir.sav"));
  error.clear();
  EXPECT_FALSE(missingDirectory.saveIfChanged(std::vector<uint8_t>(16, 1), error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

}  // namespace
}  // namespace sim

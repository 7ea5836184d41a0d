// The command line of holvin-sim.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/fuse/sim_options.h"

namespace {

bool parse(std::vector<std::string> words, sim::SimOptions& options, std::string& error) {
  words.insert(words.begin(), "holvin-sim");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(&word[0]);
  argv.push_back(nullptr);
  return sim::parseSimOptions(static_cast<int>(words.size()), argv.data(), options, error);
}

TEST(SimOptions, EveryOptionLandsInItsField) {
  sim::SimOptions o;
  std::string error;
  ASSERT_TRUE(parse({"--firmware=boot", "--device-key=000102030405060708090a0b0c0d0e0F", "--firmware-key",
                     "1122334455667788", "--erase-polls=0", "--erase-ms=250", "--flash", "--blank-flash",
                     "--log=/tmp/x.log", "--fail-writes-after=4", "--short-reads-after=5", "--fail-reads-after=6",
                     "--vanish-after=7", "--hang-after=8", "--pause-after=9", "--pause-after=12", "--bad-firmware-block=47", "--lose-writes-at=6010", "--noisy-reads-at=7ffe",
                     "--lifeline=3", "-o", "allow_other", "game.nes", "/mnt/r"},
                    o, error))
      << error;
  EXPECT_EQ(o.controller.start, sim::FirmwareStart::BootLoader);
  EXPECT_TRUE(o.controller.fixedSessionKey);
  EXPECT_EQ(o.controller.sessionKey[0], 0x00);
  EXPECT_EQ(o.controller.sessionKey[15], 0x0F);
  EXPECT_EQ(o.controller.firmwareXorKey, (sim::FirmwareXorKey{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}));
  EXPECT_EQ(o.eraseTiming.polls, 0u);
  EXPECT_EQ(o.eraseTiming.milliseconds, 250u);
  EXPECT_TRUE(o.flashBoard);
  EXPECT_TRUE(o.blankFlash);
  EXPECT_EQ(o.logPath, "/tmp/x.log");
  EXPECT_EQ(o.faults.failBatchesAfter, 4);
  EXPECT_EQ(o.faults.shortReadsAfter, 5);
  EXPECT_EQ(o.faults.failReadsAfter, 6);
  EXPECT_EQ(o.faults.vanishAfter, 7);
  EXPECT_EQ(o.faults.hangAfter, 8);
  EXPECT_EQ(o.faults.pausesAfter, (std::vector<int>{9, 12}));
  EXPECT_EQ(o.controller.badChecksumBlock, 47);
  EXPECT_EQ(o.lifeline, 3);
  EXPECT_EQ(o.controller.lostWriteAddress, 0x6010);
  EXPECT_EQ(o.controller.noisyReadAddress, 0x7FFE);
  EXPECT_EQ(o.fuseOptions, std::vector<std::string>{"allow_other"});
  EXPECT_EQ(o.cartridgePath, "game.nes");
  EXPECT_EQ(o.mountPoint, "/mnt/r");
}

TEST(SimOptions, DefaultsAndOptionsAfterTheOperands) {
  sim::SimOptions o;
  std::string error;
  ASSERT_TRUE(parse({"demo.nes", "mnt", "--firmware=FW300"}, o, error)) << error;
  EXPECT_EQ(o.controller.start, sim::FirmwareStart::Fw300);
  EXPECT_FALSE(o.controller.fixedSessionKey);
  EXPECT_EQ(o.controller.firmwareXorKey, sim::defaultFirmwareXorKey());
  EXPECT_EQ(o.eraseTiming.polls, 3u);
  EXPECT_EQ(o.faults.failBatchesAfter, -1);
  EXPECT_EQ(o.controller.badChecksumBlock, -1);
  EXPECT_EQ(o.lifeline, -1);
  EXPECT_EQ(o.controller.lostWriteAddress, -1);
  EXPECT_EQ(o.controller.noisyReadAddress, -1);
}

TEST(SimOptions, BadCommandLinesAreExplainedInOneLine) {
  struct Case {
    std::vector<std::string> words;
    const char* error;
  };
  const Case cases[] = {
      {{"--firmware=FW303", "a.nes", "m"}, "--firmware: \"FW303\" is not FW300, FW301, FW302 or boot"},
      {{"--device-key=0011", "a.nes", "m"}, "--device-key: give 16 bytes as 32 hex digits"},
      {{"--firmware-key=zz22334455667788", "a.nes", "m"}, "--firmware-key: give 8 bytes as 16 hex digits"},
      {{"--erase-polls=-1", "a.nes", "m"}, "--erase-polls: \"-1\" is not a count"},
      {{"--vanish-after=ten", "a.nes", "m"}, "--vanish-after: \"ten\" is not a count"},
      {{"--bad-firmware-block=48", "a.nes", "m"}, "--bad-firmware-block: \"48\" is not a block number 0..47"},
      {{"--lifeline=stdin", "a.nes", "m"}, "--lifeline: \"stdin\" is not a file descriptor"},
      {{"--lose-writes-at=10000", "a.nes", "m"}, "--lose-writes-at: \"10000\" is not a CPU address (hex, 0..FFFF)"},
      {{"--noisy-reads-at=", "a.nes", "m"}, "--noisy-reads-at: \"\" is not a CPU address (hex, 0..FFFF)"},
      {{"--colour", "a.nes", "m"}, "unknown option --colour or missing value (see --help)"},
      {{"a.nes"}, "give the cartridge image and the mount point (see --help)"},
      {{"a.nes", "m", "extra"}, "give the cartridge image and the mount point (see --help)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    sim::SimOptions o;
    std::string error;
    EXPECT_FALSE(parse(c.words, o, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(SimOptions, HelpNamesEveryOption) {
  sim::SimOptions o;
  std::string error;
  ASSERT_TRUE(parse({"--help"}, o, error));
  EXPECT_TRUE(o.help);
  const std::string usage = sim::simUsage("holvin-sim");
  for (const char* option : {"--firmware=", "--device-key=", "--firmware-key=", "--erase-polls=", "--erase-ms=",
                             "--flash", "--blank-flash", "--log=", "--fail-writes-after=", "--short-reads-after=",
                             "--fail-reads-after=", "--vanish-after=", "--hang-after=", "--bad-firmware-block=",
                             "--lose-writes-at=", "--noisy-reads-at=", "--lifeline="})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace

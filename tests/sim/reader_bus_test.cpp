// The reader's cartridge port, driven with sectors built by the device link.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "device/bus_commands.h"
#include "device/mailbox_transport.h"
#include "sim/reader.h"
#include "sim_test_support.h"

namespace {

using simtest::CapturedDrive;
using simtest::Cycle;
using simtest::RecordingBoard;

class ReaderBusTest : public ::testing::Test {
 protected:
  ReaderBusTest() : reader(board, simtest::fixedKeyOptions(), log.sink()) {}

  void portInit() {
    ASSERT_GT(initCartridgePort(false), 0);
    drive.deliver(reader);
  }

  // One sector of family 0x0E with the given code, address, length and data,
  // stamped by the device link.
  void sendBusSector(uint8_t code, uint16_t address, uint16_t length, const std::vector<uint8_t>& data = {}) {
    std::vector<uint8_t> sector(kSectorSize, 0);
    sector[1] = 0x0E;
    sector[2] = code;
    sector[4] = address & 0xFF;
    sector[5] = address >> 8;
    sector[8] = length & 0xFF;
    sector[9] = length >> 8;
    std::memcpy(sector.data() + 12, data.data(), std::min<size_t>(data.size(), 480));
    ASSERT_GT(sendCommand(sector.data(), kSectorSize), 0);
    drive.deliver(reader);
  }

  CapturedDrive drive;
  RecordingBoard board;
  simtest::LogLines log;
  sim::Reader reader;
};

TEST_F(ReaderBusTest, PortIsUnpoweredUntilPortInit) {
  EXPECT_EQ(simtest::dumpBytes(reader, 0xE000, 4), std::vector<uint8_t>(4, 0xFF));
  int address = 0x8000, value = 1;
  initCartridgePort(false);  // fills busOps; the sector is dropped unread
  drive.takeBatch();
  ASSERT_GT(busOps.cpuWrite(&address, &value, 1), 0);
  drive.deliver(reader);
  EXPECT_TRUE(board.cycles.empty());
  EXPECT_TRUE(log.contains("REJECTED CpuWrite: cartridge port not initialised"));

  portInit();
  EXPECT_EQ(board.powerOns, 1);
  EXPECT_TRUE(log.contains("PortInit old-adapter=0"));
  EXPECT_EQ(simtest::dumpBytes(reader, 0xE000, 2),
            (std::vector<uint8_t>{RecordingBoard::prgByte(0xE000), RecordingBoard::prgByte(0xE001)}));
}

TEST_F(ReaderBusTest, PortInitAcceptsBothAdapterFlagsAndRefusesOthers) {
  ASSERT_GT(initCartridgePort(true), 0);
  drive.deliver(reader);
  EXPECT_TRUE(reader.portPowered());
  EXPECT_TRUE(log.contains("PortInit old-adapter=1"));

  sim::Reader fresh(board, simtest::fixedKeyOptions(), log.sink());
  std::vector<uint8_t> sector(kSectorSize, 0);
  sector[1] = 0x0E;
  sector[2] = 0x01;
  sector[3] = 2;
  sendCommand(sector.data(), kSectorSize);
  drive.deliver(fresh);
  EXPECT_FALSE(fresh.portPowered());
  EXPECT_EQ(fresh.rejectedSectors(), 1u);
}

TEST_F(ReaderBusTest, DumpOffsetsMapToTheTwoBuses) {
  portInit();
  board.ram[0x0123] = 0x77;
  struct Case {
    uint32_t offset;
    uint8_t expected;
    const char* what;
  };
  const Case cases[] = {
      {0x0000, RecordingBoard::chrByte(0x0000), "PPU $0000"},
      {0x1FFF, RecordingBoard::chrByte(0x1FFF), "PPU $1FFF"},
      {0x2400, 0xFF, "PPU nametable space: the board says 0xFF"},
      {0x3FFF, 0xFF, "last PPU address"},
      {0x4000, 0x40, "CPU $4000: console registers, open bus"},
      {0x401F, 0x40, "CPU $401F: open bus"},
      {0x5123, 0x51, "CPU $5123: nothing drives it, open bus"},
      {0x6123, 0x77, "CPU $6123: cartridge RAM"},
      {0x8000, RecordingBoard::prgByte(0x8000), "CPU $8000"},
      {0xFFFF, RecordingBoard::prgByte(0xFFFF), "CPU $FFFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(simtest::dumpBytes(reader, c.offset, 1), std::vector<uint8_t>{c.expected});
  }
  // The file ends at 0x10000: a read across the end is short.
  EXPECT_EQ(simtest::dumpBytes(reader, 0xFFF0, 64).size(), 16u);
  EXPECT_TRUE(simtest::dumpBytes(reader, 0x10000, 1).empty());
}

TEST_F(ReaderBusTest, SingleWritesReachTheBoardThroughTheirOwnPath) {
  portInit();
  int addresses[] = {0x1FFFF, 0x8000, 0x6001};
  int values[] = {0x1AB, 0x05, 0x42};
  ASSERT_GT(busOps.cpuWrite(addresses, values, 3), 0);
  drive.deliver(reader);
  int flashAddress[] = {0xD555};
  int flashValue[] = {0xAA};
  ASSERT_GT(busOps.cpuWriteFlash(flashAddress, flashValue, 1), 0);
  drive.deliver(reader);
  int ppuAddresses[] = {0x0555, 0x7FFF};
  int ppuValues[] = {0x55, 0x01};
  ASSERT_GT(busOps.ppuWrite(ppuAddresses, ppuValues, 2), 0);
  drive.deliver(reader);

  const std::vector<Cycle> expected = {
      {'W', 0xFFFF, 0xAB}, {'W', 0x8000, 0x05}, {'W', 0x6001, 0x42},
      {'F', 0xD555, 0xAA}, {'P', 0x0555, 0x55}, {'P', 0x3FFF, 0x01},
  };
  EXPECT_EQ(board.cycles, expected);
  EXPECT_EQ(simtest::dumpBytes(reader, 0x6001, 1), std::vector<uint8_t>{0x42});
}

TEST_F(ReaderBusTest, WritesBelowCartridgeSpaceDoNotReachTheBoard) {
  portInit();
  int addresses[] = {0x0000, 0x401F, 0x4020};
  int values[] = {1, 2, 3};
  busOps.cpuWrite(addresses, values, 3);
  drive.deliver(reader);
  EXPECT_EQ(board.cycles, (std::vector<Cycle>{{'W', 0x4020, 3}}));
  EXPECT_EQ(reader.executedSectors(), 4u);  // PortInit and the three writes
}

TEST_F(ReaderBusTest, RamWriteBatchLandsByteByByte) {
  portInit();
  std::vector<uint8_t> bytes(600);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
  ASSERT_GT(busOps.ramWrite(0x6000, bytes.data(), static_cast<int>(bytes.size())), 0);
  EXPECT_EQ(drive.deliver(reader), 600u * kSectorSize);
  EXPECT_EQ(simtest::dumpBytes(reader, 0x6000, 600), bytes);
}

TEST_F(ReaderBusTest, SectorWithWrongCrcOrMarkerIsNotExecuted) {
  portInit();
  int addresses[] = {0x6000, 0x6001, 0x6002};
  int values[] = {0x11, 0x22, 0x33};
  ASSERT_GT(busOps.cpuWrite(addresses, values, 3), 0);
  std::vector<uint8_t> batch = drive.takeBatch();
  ASSERT_EQ(batch.size(), 3u * kSectorSize);
  batch[kSectorSize + 12] ^= 0x01;       // second sector: data changed after stamping
  batch[2 * kSectorSize] = 0xA5;          // third sector: wrong marker
  reader.executeBatch(batch.data(), batch.size());

  EXPECT_EQ(board.cycles, (std::vector<Cycle>{{'W', 0x6000, 0x11}}));
  EXPECT_EQ(reader.rejectedSectors(), 2u);
  ASSERT_GE(log.lines.size(), 3u);
  EXPECT_NE(log.lines[log.lines.size() - 2].find("REJECTED bad CRC"), std::string::npos) << log.lines[log.lines.size() - 2];
  EXPECT_NE(log.lines.back().find("REJECTED bad marker $A5"), std::string::npos) << log.lines.back();
}

TEST_F(ReaderBusTest, MalformedSectorsAreRejectedWithTheirReason) {
  portInit();
  struct Case {
    uint8_t code;
    uint16_t length;
    const char* reason;
  };
  const Case cases[] = {
      {0x05, 2, "CpuWrite $6000: length 2"},
      {0x08, 0, "PpuWrite $6000: length 0"},
      {0x09, 0, "PrgFlash $6000: length 0 outside 1..480"},
      {0x0A, 481, "ChrFlash $6000: length 481 outside 1..480"},
      {0x07, 1, "unknown bus command $07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const uint64_t before = reader.rejectedSectors();
    sendBusSector(c.code, 0x6000, c.length, {0x99});
    EXPECT_EQ(reader.rejectedSectors(), before + 1);
    EXPECT_TRUE(log.contains(std::string("REJECTED ") + c.reason)) << log.lines.back();
  }
  EXPECT_TRUE(board.cycles.empty());

  // A batch whose length is not a multiple of 512 leaves its tail unexecuted.
  std::vector<uint8_t> tail(100, 0x5A);
  reader.executeBatch(tail.data(), tail.size());
  EXPECT_TRUE(log.contains("REJECTED incomplete sector of 100 bytes"));
  std::vector<uint8_t> foreign(kSectorSize, 0);
  foreign[1] = 0x33;
  sendCommand(foreign.data(), kSectorSize);
  drive.deliver(reader);
  EXPECT_TRUE(log.contains("REJECTED unknown command family $33"));
}

TEST_F(ReaderBusTest, CommandBytesMustArriveInOrder) {
  portInit();
  int address = 0x6000, value = 0x5C;
  busOps.cpuWrite(&address, &value, 1);
  const std::vector<uint8_t> batch = drive.takeBatch();
  reader.beginCommandFile();
  ASSERT_TRUE(reader.writeCommandBytes(0, batch.data(), 200));
  EXPECT_FALSE(reader.writeCommandBytes(300, batch.data() + 300, 212));
  ASSERT_TRUE(reader.writeCommandBytes(200, batch.data() + 200, 312));
  reader.endCommandFile();
  EXPECT_EQ(board.cycles, (std::vector<Cycle>{{'W', 0x6000, 0x5C}}));

  // Starting over at offset 0 drops the unfinished sector, logged.
  reader.beginCommandFile();
  ASSERT_TRUE(reader.writeCommandBytes(0, batch.data(), 100));
  ASSERT_TRUE(reader.writeCommandBytes(0, batch.data(), 512));
  reader.endCommandFile();
  EXPECT_TRUE(log.contains("REJECTED incomplete sector of 100 bytes"));
  EXPECT_EQ(board.cycles.size(), 2u);
}

class ReaderFlashTest : public ReaderBusTest {
 protected:
  void keyWith(const std::vector<uint8_t>& key) { setFlashKey(key.data()); }
  static std::vector<uint8_t> pattern(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 31 + seed + (i >> 8));
    return bytes;
  }
  std::vector<uint8_t> programmed(char kind) const {
    std::vector<uint8_t> bytes;
    for (const Cycle& c : board.cycles)
      if (c.kind == kind) bytes.push_back(c.value);
    return bytes;
  }
};

TEST_F(ReaderFlashTest, EncipheredChunksAreProgrammedAsPlaintextInOrder) {
  portInit();
  keyWith(simtest::fixedSessionKey());
  const std::vector<uint8_t> prg = pattern(1000, 3);  // chunks of 480, 480, 40
  ASSERT_GT(busOps.prgFlash(0x8000, prg.data(), static_cast<int>(prg.size())), 0);
  EXPECT_EQ(drive.deliver(reader), 3u * kSectorSize);
  EXPECT_EQ(programmed('G'), prg);
  for (size_t i = 0; i < board.cycles.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(board.cycles[i].address, 0x8000 + i);
    EXPECT_EQ(board.cycles[i].unlock1, 0xD555);  // defaults until FlashConfig
    EXPECT_EQ(board.cycles[i].unlock2, 0xAAAA);
  }

  board.cycles.clear();
  const std::vector<uint8_t> chr = pattern(5, 9);  // shorter than one cipher block
  ASSERT_GT(busOps.chrFlash(0x1FFE, chr.data(), static_cast<int>(chr.size())), 0);
  drive.deliver(reader);
  EXPECT_EQ(programmed('C'), chr);
  EXPECT_EQ(board.cycles.front().address, 0x1FFE);
  EXPECT_EQ(board.cycles.back().address, 0x2002);
  EXPECT_EQ(board.cycles.front().unlock1, 0x1555);
  EXPECT_EQ(board.cycles.front().unlock2, 0x0AAA);
}

TEST_F(ReaderFlashTest, ChunkUnderAnotherKeyComesOutGarbled) {
  portInit();
  keyWith(std::vector<uint8_t>(8, 0x00));
  const std::vector<uint8_t> prg = pattern(16, 1);
  busOps.prgFlash(0xC000, prg.data(), 16);
  drive.deliver(reader);
  const std::vector<uint8_t> got = programmed('G');
  ASSERT_EQ(got.size(), 16u);
  EXPECT_NE(std::vector<uint8_t>(got.begin(), got.begin() + 8), std::vector<uint8_t>(prg.begin(), prg.begin() + 8));
  // Only the first 8 bytes travel enciphered.
  EXPECT_EQ(std::vector<uint8_t>(got.begin() + 8, got.end()), std::vector<uint8_t>(prg.begin() + 8, prg.end()));
}

TEST_F(ReaderFlashTest, FlashConfigSetsTheUnlockAddressesUntilTheNextPortInit) {
  portInit();
  keyWith(simtest::fixedSessionKey());
  const int values[4] = {0x9555, 0xAAAA, 0x10555, 0x02AA};
  ASSERT_GT(configureFlash(values), 0);
  drive.deliver(reader);
  EXPECT_TRUE(log.contains("FlashConfig PRG unlock $9555/$AAAA, CHR unlock $0555/$02AA"));
  const uint8_t byte[1] = {0x3C};
  busOps.prgFlash(0x8123, byte, 1);
  drive.deliver(reader);
  busOps.chrFlash(0x0042, byte, 1);
  drive.deliver(reader);
  EXPECT_EQ(board.cycles, (std::vector<Cycle>{{'G', 0x8123, 0x3C, 0x9555, 0xAAAA}, {'C', 0x0042, 0x3C, 0x0555, 0x02AA}}));

  portInit();
  EXPECT_EQ(reader.flashConfig().prgUnlock1, 0xD555);
  EXPECT_EQ(reader.flashConfig().chrUnlock2, 0x0AAA);
}

}  // namespace

#pragma once

// A stand-in for the reader's bus operations: records every call and
// answers reads with bytes derived from the address, so tests can see what
// the natives and the script runner asked of the bus.

#include <cstdint>
#include <vector>

struct FakeBus {
  struct PairCall {
    char kind;  // 'c' cpuWrite, 'f' cpuWriteFlash, 'p' ppuWrite
    std::vector<int> addresses;
    std::vector<int> values;
  };
  struct BlockCall {
    char kind;  // 'c' cpuRead, 'p' ppuRead, 'P' prgFlash, 'C' chrFlash, 'r' ramWrite
    uint32_t address;
    uint32_t length;
    std::vector<uint8_t> data;  // what a write carried
  };

  std::vector<PairCall> pairs;
  std::vector<BlockCall> blocks;
  int writeResult = 512;     // what the write operations return (0: failed)
  int readShortBy = 0;       // reads deliver this many bytes fewer than asked
  // Erase probes: reads of one byte at CPU $E000 / PPU $0000 answer 0x00
  // this many times before they answer 0xFF.
  int cpuBusyPolls = 0;
  int ppuBusyPolls = 0;
  int cpuProbeReads = 0;
  int ppuProbeReads = 0;

  // Installs the fake into busOps (and makes it the one the callbacks use).
  void install();
  // The byte a read of `address` delivers (the reader's answer).
  static uint8_t byteAt(char kind, uint32_t address) {
    return static_cast<uint8_t>((address * 7 + (address >> 8) * 13 + (kind == 'p' ? 0x5A : 0)) & 0xFF);
  }
};

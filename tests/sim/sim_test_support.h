#pragma once

// Helpers for the virtual reader's core tests: a scratch directory that
// stands in for the reader's drive, so that the device link writes its real
// command sectors there and the test hands them to the reader core; and a
// board that records every bus cycle the reader gives it.

#include <cstdint>
#include <string>
#include <vector>

#include "sim/boards/board.h"
#include "sim/reader.h"

namespace simtest {

// While alive, deviceRoot names a fresh scratch directory.
class CapturedDrive {
 public:
  CapturedDrive();
  ~CapturedDrive();
  CapturedDrive(const CapturedDrive&) = delete;
  CapturedDrive& operator=(const CapturedDrive&) = delete;

  const std::string& root() const { return root_; }
  // The batch the device link last wrote to CMD.CMD (removed afterwards).
  std::vector<uint8_t> takeBatch();
  // Hands the last batch to the reader; returns its size in bytes.
  size_t deliver(sim::Reader& reader);

 private:
  std::string root_;
};

struct Cycle {
  char kind;  // 'W' cpuWrite, 'F' cpuWriteFlash, 'P' ppuWrite, 'G' programPrgByte, 'C' programChrByte
  uint16_t address;
  uint8_t value;
  uint16_t unlock1 = 0;
  uint16_t unlock2 = 0;
  bool operator==(const Cycle& other) const {
    return kind == other.kind && address == other.address && value == other.value && unlock1 == other.unlock1 &&
           unlock2 == other.unlock2;
  }
};

// PRG bytes at $8000-$FFFF are the low byte of the address XOR the high
// byte; 8 KiB of RAM at $6000-$7FFF; CHR at $0000-$1FFF is address XOR 0x5A;
// nothing drives $4020-$5FFF.
class RecordingBoard : public sim::Board {
 public:
  std::string name() const override { return "recording"; }
  void powerOn() override { ++powerOns; }
  bool cpuDrives(uint16_t address) const override { return address >= 0x6000; }
  uint8_t cpuRead(uint16_t address) override;
  void cpuWrite(uint16_t address, uint8_t value) override;
  void cpuWriteFlash(uint16_t address, uint8_t value) override;
  uint8_t ppuRead(uint16_t address) override;
  void ppuWrite(uint16_t address, uint8_t value) override;
  void programPrgByte(uint16_t address, uint8_t value, uint16_t unlock1, uint16_t unlock2) override;
  void programChrByte(uint16_t address, uint8_t value, uint16_t unlock1, uint16_t unlock2) override;

  static uint8_t prgByte(uint16_t address) { return static_cast<uint8_t>((address & 0xFF) ^ (address >> 8)); }
  static uint8_t chrByte(uint16_t address) { return static_cast<uint8_t>((address & 0xFF) ^ 0x5A); }

  int powerOns = 0;
  std::vector<Cycle> cycles;
  std::vector<uint8_t> ram = std::vector<uint8_t>(0x2000, 0);
};

// Collects the reader's command log.
struct LogLines {
  std::vector<std::string> lines;
  sim::Reader::LogSink sink() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
  bool contains(const std::string& text) const;
};

sim::ControllerOptions fixedKeyOptions(sim::FirmwareStart start = sim::FirmwareStart::Fw302);
// The session key fixedKeyOptions() gives.
std::vector<uint8_t> fixedSessionKey();

std::string answerText(sim::Reader& reader, size_t offset, size_t count);
std::vector<uint8_t> answerBytes(sim::Reader& reader, size_t offset, size_t count);
std::vector<uint8_t> dumpBytes(sim::Reader& reader, size_t offset, size_t count);

}  // namespace simtest

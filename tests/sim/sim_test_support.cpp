#include "sim_test_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "device/mailbox_transport.h"

namespace simtest {

CapturedDrive::CapturedDrive() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/holvin-sim-test-XXXXXX";
  if (mkdtemp(&pattern[0])) root_ = pattern;
  deviceRoot = root_;
}

CapturedDrive::~CapturedDrive() {
  for (const char* name : {"CMD.CMD", "B-DRIVER.DMP", "DUMP.ROM"}) std::remove((root_ + "/" + name).c_str());
  rmdir(root_.c_str());
}

std::vector<uint8_t> CapturedDrive::takeBatch() {
  const std::string path = root_ + "/CMD.CMD";
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> batch((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  return batch;
}

size_t CapturedDrive::deliver(sim::Reader& reader) {
  const std::vector<uint8_t> batch = takeBatch();
  reader.executeBatch(batch.data(), batch.size());
  return batch.size();
}

uint8_t RecordingBoard::cpuRead(uint16_t address) {
  if (address < 0x8000) return ram[address - 0x6000];
  return prgByte(address);
}

void RecordingBoard::cpuWrite(uint16_t address, uint8_t value) {
  cycles.push_back({'W', address, value});
  if (address >= 0x6000 && address < 0x8000) ram[address - 0x6000] = value;
}

void RecordingBoard::cpuWriteFlash(uint16_t address, uint8_t value) { cycles.push_back({'F', address, value}); }

uint8_t RecordingBoard::ppuRead(uint16_t address) { return address < 0x2000 ? chrByte(address) : 0xFF; }

void RecordingBoard::ppuWrite(uint16_t address, uint8_t value) { cycles.push_back({'P', address, value}); }

void RecordingBoard::programPrgByte(uint16_t address, uint8_t value, uint16_t unlock1, uint16_t unlock2) {
  cycles.push_back({'G', address, value, unlock1, unlock2});
}

void RecordingBoard::programChrByte(uint16_t address, uint8_t value, uint16_t unlock1, uint16_t unlock2) {
  cycles.push_back({'C', address, value, unlock1, unlock2});
}

bool LogLines::contains(const std::string& text) const {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

std::vector<uint8_t> fixedSessionKey() {
  return {0x13, 0x57, 0x9B, 0xDF, 0x24, 0x68, 0xAC, 0xE0, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
}

sim::ControllerOptions fixedKeyOptions(sim::FirmwareStart start) {
  sim::ControllerOptions options;
  options.start = start;
  options.fixedSessionKey = true;
  const std::vector<uint8_t> key = fixedSessionKey();
  std::copy(key.begin(), key.end(), options.sessionKey.begin());
  return options;
}

std::vector<uint8_t> answerBytes(sim::Reader& reader, size_t offset, size_t count) {
  std::vector<uint8_t> bytes(count);
  bytes.resize(reader.readAnswerFile(offset, bytes.data(), count));
  return bytes;
}

std::string answerText(sim::Reader& reader, size_t offset, size_t count) {
  const std::vector<uint8_t> bytes = answerBytes(reader, offset, count);
  std::string text;
  for (uint8_t byte : bytes) {
    if (byte == 0) break;
    text.push_back(static_cast<char>(byte));
  }
  return text;
}

std::vector<uint8_t> dumpBytes(sim::Reader& reader, size_t offset, size_t count) {
  std::vector<uint8_t> bytes(count);
  bytes.resize(reader.readDumpFile(offset, bytes.data(), count));
  return bytes;
}

}  // namespace simtest

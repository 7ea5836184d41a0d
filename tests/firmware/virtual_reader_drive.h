#pragma once

// A virtual reader in the test process, where the device link looks for the
// reader's drive.
//
// The device link reaches the operating system through five functions
// (device/drive_access.h and the file primitives of mailbox_transport.h),
// which drive_access_linux.cpp implements. virtual_reader_drive.cpp defines
// all five instead: linked into a test, it takes the place of that object
// file in the static library, so findDevice(), sendCommand(), the bounce
// buffer and every service routine run as in the program, and only the
// files' traffic goes to an in-process sim::Reader rather than through a
// mounted drive. No kernel, FUSE or mount is involved, which keeps the tests
// fast and sanitizer-clean and lets them run on any CI machine.
//
// Faults a real reader can show are injected at this file layer, as the
// mounted virtual reader injects its own.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sim/boards/board.h"
#include "sim/reader.h"

// One command sector as the reader received it.
struct SentSector {
  uint8_t family = 0;
  uint8_t code = 0;
  uint32_t address = 0;  // bytes 3..6, little-endian
};

class VirtualReaderDrive {
 public:
  // Attaches a reader with the given controller; only one at a time.
  explicit VirtualReaderDrive(const sim::ControllerOptions& options);
  // Detaches: findDevice() then finds no reader.
  ~VirtualReaderDrive();
  VirtualReaderDrive(const VirtualReaderDrive&) = delete;
  VirtualReaderDrive& operator=(const VirtualReaderDrive&) = delete;

  sim::Reader& reader() { return *reader_; }
  // Every sector received since the last clearHistory(), in order.
  const std::vector<SentSector>& sectors() const { return sectors_; }
  // CMD.CMD writes (command batches) since the last clearHistory().
  int batches() const { return batches_; }
  // The reader's own command log, one line per sector it carried out or rejected.
  const std::vector<std::string>& commandLog() const { return log_; }
  void clearHistory();

  // The answer to this service command cannot be read (the read fails).
  void failAnswerTo(uint8_t serviceCode) { failedAnswers_.insert(serviceCode); }
  // A command batch holding a service sector with this code and address
  // does not reach the reader (the write fails).
  void failCommand(uint8_t serviceCode, uint32_t address) { failedCommand_ = {serviceCode, address}; }
  // The version record at 8192 cannot be read.
  void failVersionRecord() { versionFails_ = true; }
  // The version record at 8192 reads as these 20 bytes.
  void presentVersionRecord(const std::vector<uint8_t>& record) { versionRecord_ = record; }
  // The status record names another hardware in bytes 4..15 (zero-padded).
  void presentHardware(const std::string& identity) {
    foreignIdentity_ = identity;
    foreignHardware_ = true;
  }
  // The checksum answer for the block at this address comes back wrong until
  // healed, whatever the block holds.
  void spoilChecksumOf(uint32_t address) { spoiledBlock_ = address; }
  void healChecksums() { spoiledBlock_ = kNone; }

  // The drive layer's side (called by the replacement functions).
  int read(const std::string& fileName, uint8_t* out, uint32_t count, uint32_t offset);
  int writeCommands(const uint8_t* batch, uint32_t count);

 private:
  static constexpr uint32_t kNone = 0xFFFFFFFF;
  void patchAnswer(uint32_t offset, uint8_t* out, int got) const;

  sim::ControllerOptions options_;
  std::unique_ptr<sim::Board> board_;
  std::unique_ptr<sim::Reader> reader_;
  std::vector<SentSector> sectors_;
  std::vector<std::string> log_;
  int batches_ = 0;
  // The last service sector of the last batch: whose answer stands at offset 0.
  SentSector lastService_;
  bool lastIsService_ = false;

  std::set<uint8_t> failedAnswers_;
  bool versionFails_ = false;
  std::pair<int, uint32_t> failedCommand_{-1, 0};
  std::vector<uint8_t> versionRecord_;
  bool foreignHardware_ = false;
  std::string foreignIdentity_;
  uint32_t spoiledBlock_ = kNone;
};

/*
 * Carries the device link's file calls to a simulated reader in the same process. The free
 * functions at the end reach the live object through one shared pointer. A written command file
 * goes to writeCommands(), which records its sectors and has the reader execute them; a read goes
 * to read(), which fetches the dump or answer file and applies the injected faults. Faults tied to
 * a service command look at the final sector of the last accepted batch, so the command must be
 * written before its answer is read.
 */
#include "tests/firmware/virtual_reader_drive.h"

#include <algorithm>
#include <cstring>

#include "device/drive_access.h"
#include "device/mailbox_transport.h"

namespace {

constexpr const char* kRoot = "/virtual-reader";
VirtualReaderDrive* attached = nullptr;

// The firmware tests never touch the cartridge slot: an empty one will do.
class EmptySlot : public sim::Board {
 public:
  std::string name() const override { return "empty slot"; }
  void powerOn() override {}
  bool cpuDrives(uint16_t) const override { return false; }
  uint8_t cpuRead(uint16_t) override { return 0xFF; }
  void cpuWrite(uint16_t, uint8_t) override {}
  uint8_t ppuRead(uint16_t) override { return 0xFF; }
  void ppuWrite(uint16_t, uint8_t) override {}
};

// The file name at the end of a path the device link formed.
std::string fileNameOf(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

bool underRoot(const char* path) { return std::strncmp(path, kRoot, std::strlen(kRoot)) == 0; }

}  // namespace

VirtualReaderDrive::VirtualReaderDrive(const sim::ControllerOptions& options)
    : options_(options), board_(std::make_unique<EmptySlot>()) {
  // Built in the body, when every member already exists, so a line logged while the reader is
  // being constructed finds log_ ready.
  reader_ = std::make_unique<sim::Reader>(*board_, options_, [this](const std::string& line) { log_.push_back(line); });
  attached = this;
}

VirtualReaderDrive::~VirtualReaderDrive() { attached = nullptr; }

void VirtualReaderDrive::clearHistory() {
  sectors_.clear();
  log_.clear();
  batches_ = 0;
}

// Looks for the refused command in a pass of its own, so a failing batch leaves the history and
// the reader untouched.
int VirtualReaderDrive::writeCommands(const uint8_t* batch, uint32_t count) {
  for (uint32_t at = 0; at + sim::kCommandFileBytes <= count; at += sim::kCommandFileBytes) {
    const uint8_t* sector = batch + at;
    uint32_t address = 0;
    // Bytes 00 80 01 00 give 0x00018000.
    for (int i = 0; i < 4; ++i) address |= uint32_t(sector[3 + i]) << (8 * i);
    // The code starts as -1, which no byte equals, so nothing fails until failCommand() is called.
    if (sector[1] == 0xF0 && sector[2] == failedCommand_.first && address == failedCommand_.second) return 0;
  }
  ++batches_;
  lastIsService_ = false;
  for (uint32_t at = 0; at + sim::kCommandFileBytes <= count; at += sim::kCommandFileBytes) {
    const uint8_t* sector = batch + at;
    SentSector sent;
    sent.family = sector[1];
    sent.code = sector[2];
    for (int i = 0; i < 4; ++i) sent.address |= uint32_t(sector[3 + i]) << (8 * i);
    sectors_.push_back(sent);
    // Each sector overwrites both fields, so a batch that ends in another family leaves no service
    // answer to fault.
    lastIsService_ = sent.family == 0xF0;
    lastService_ = sent;
  }
  reader_->executeBatch(batch, count);
  return static_cast<int>(count);
}

int VirtualReaderDrive::read(const std::string& fileName, uint8_t* out, uint32_t count, uint32_t offset) {
  if (fileName == "DUMP.ROM") return static_cast<int>(reader_->readDumpFile(offset, out, count));
  if (fileName != "B-DRIVER.DMP") return 0;
  const uint64_t end = uint64_t(offset) + count;
  // Fails only a read that covers the record's first byte: with the record at 8192, 192 bytes from
  // 8000 still pass.
  if (versionFails_ && offset <= sim::kVersionRecordOffset && end > sim::kVersionRecordOffset) return 0;
  if (offset == 0 && lastIsService_ && failedAnswers_.count(lastService_.code)) return 0;
  const int got = static_cast<int>(reader_->readAnswerFile(offset, out, count));
  patchAnswer(offset, out, got);
  return got;
}

void VirtualReaderDrive::patchAnswer(uint32_t offset, uint8_t* out, int got) const {
  // Puts `bytes` at file offset `at` where the read covered it.
  const auto place = [&](uint32_t at, const uint8_t* bytes, size_t size) {
    // Clips to what was read: 12 bytes placed at 4, seen by a 4-byte read at 8, put bytes[4] to
    // bytes[7] in out[0] to out[3].
    for (size_t i = 0; i < size; ++i) {
      const uint64_t fileOffset = uint64_t(at) + i;
      if (fileOffset >= offset && fileOffset < uint64_t(offset) + got) out[fileOffset - offset] = bytes[i];
    }
  };
  if (!versionRecord_.empty()) place(sim::kVersionRecordOffset, versionRecord_.data(), versionRecord_.size());
  if (!lastIsService_) return;
  if (lastService_.code == sim::kDeviceStatus && foreignHardware_) {
    uint8_t identity[12] = {};
    // A longer name is cut at 12 bytes; a shorter one keeps its trailing zeros.
    std::memcpy(identity, foreignIdentity_.data(), std::min<size_t>(foreignIdentity_.size(), sizeof identity));
    place(4, identity, sizeof identity);
  }
  // A non-zero mask changes the byte whatever its value was.
  if (lastService_.code == sim::kBlockChecksum && lastService_.address == spoiledBlock_ && offset == 0 && got >= 2)
    out[0] ^= 0x5A;
}

// The device link's operating-system layer, served by the attached reader.

std::string initialDriveRoot() { return std::string(); }

std::vector<std::string> removableDriveRoots() {
  if (!attached) return {};
  return {kRoot};
}

std::string drivePath(const std::string& root, const char* fileName) { return root + "/" + fileName; }

int readAtOffset(const char* path, void* buffer, uint32_t count, uint32_t offset) {
  if (!attached || !underRoot(path)) return 0;
  return attached->read(fileNameOf(path), static_cast<uint8_t*>(buffer), count, offset);
}

int writeNewFile(const char* path, const void* buffer, uint32_t count) {
  if (!attached || !underRoot(path) || fileNameOf(path) != "CMD.CMD") return 0;
  return attached->writeCommands(static_cast<const uint8_t*>(buffer), count);
}

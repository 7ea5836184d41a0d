#include "device/mailbox_transport.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "device/device_fault.h"
#include "device/drive_access.h"

std::string deviceRoot;
uint8_t bounceBuffer[kBounceSize];

namespace {

constexpr const char* kCommandFile = "CMD.CMD";
constexpr const char* kAnswerFile = "B-DRIVER.DMP";
constexpr const char* kDumpFile = "DUMP.ROM";

// The reader answers a read of at least one byte at this offset of its
// answer file; other drives do not hold the file.
constexpr uint32_t kProbeOffset = 0x8000;

DriveRootSource rootSource;

// Reads shorter than the bounce buffer fetch a whole bounce buffer and copy
// out the asked part; longer ones go straight into the caller's buffer.
int readThroughBounce(const char* fileName, uint32_t offset, void* buffer, uint32_t count) {
  const std::string path = drivePath(deviceRoot, fileName);
  errno = 0;
  int got = 0;
  if (count >= static_cast<uint32_t>(kBounceSize)) {
    got = readAtOffset(path.c_str(), buffer, count, offset);
  } else {
    got = readAtOffset(path.c_str(), bounceBuffer, kBounceSize, offset);
    // The copy is made even after a failed read; callers check the count.
    std::memcpy(buffer, bounceBuffer, count);
    if (got > static_cast<int>(count)) got = static_cast<int>(count);
  }
  if (got < 0 || static_cast<uint32_t>(got) < count) noteDeviceFault({fileName, false, count, got, errno});
  return got;
}

}  // namespace

void setDriveRootSource(DriveRootSource source) { rootSource = std::move(source); }

bool findDevice() {
  deviceRoot = initialDriveRoot();
  std::vector<std::string> roots = rootSource ? rootSource() : removableDriveRoots();
  std::sort(roots.begin(), roots.end());
  roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
  for (const std::string& root : roots) {
    deviceRoot = root;
    // Only whether the read delivers anything counts, not what it holds.
    if (probeDrive(root).delivered > 0) return true;
  }
  return false;
}

DriveProbe probeDrive(const std::string& root) {
  DriveProbe probe;
  probe.file = drivePath(root, kAnswerFile);
  errno = 0;
  const int got = readAtOffset(probe.file.c_str(), bounceBuffer, kBounceSize, kProbeOffset);
  probe.delivered = got > 0 ? got : 0;
  if (got <= 0) probe.systemError = errno;
  return probe;
}

bool holdsReaderFiles(const std::string& folder) {
  std::error_code error;
  for (const char* name : {kCommandFile, kAnswerFile, kDumpFile})
    if (!std::filesystem::exists(drivePath(folder, name), error)) return false;
  return true;
}

int sendCommand(uint8_t* batch, int length) {
  if (length < 0) return 0;
  for (int at = 0; at + kSectorSize <= length; at += kSectorSize) {
    uint8_t* sector = batch + at;
    sector[0] = 0x5A;
    const uint16_t crc = sectorCrc(sector);
    sector[kSectorSize - 2] = static_cast<uint8_t>(crc >> 8);
    sector[kSectorSize - 1] = static_cast<uint8_t>(crc & 0xFF);
  }
  const std::string path = drivePath(deviceRoot, kCommandFile);
  errno = 0;
  const int written = writeNewFile(path.c_str(), batch, static_cast<uint32_t>(length));
  if (written < length) noteDeviceFault({kCommandFile, true, static_cast<uint32_t>(length), written, errno});
  return written;
}

int readDeviceData(uint32_t offset, void* buffer, uint32_t count) {
  return readThroughBounce(kAnswerFile, offset, buffer, count);
}

int readDumpData(uint32_t address, void* buffer, uint32_t count) {
  return readThroughBounce(kDumpFile, address, buffer, count);
}

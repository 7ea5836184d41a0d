#include "device/service_commands.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "device/command_sector.h"
#include "device/mailbox_transport.h"

namespace {

constexpr uint8_t kServiceFamily = 0xF0;

enum ServiceCommand : uint8_t {
  kDeviceKey = 0x04,
  kDeviceStatus = 0x06,
  kDeviceMode = 0x07,
  kUpdateRecordRead = 0x08,
  kUpdateRecordWrite = 0x09,
  kPrepareWrite = 0x0A,
  kBlockErase = 0xE0,
  kBlockChecksum = 0xE2,
  kBlockWrite = 0xE4,
  kRestart = 0xFF,
};

// Answers stand at offset 0 of the answer file right after the command.
constexpr uint32_t kAnswerOffset = 0;
constexpr int kUpdateRecordLength = 16;
constexpr int kBlockWriteChunk = 472;
constexpr int kMaxSectors = INT_MAX / kSectorSize;

const uint8_t kBootTag[4] = {'B', 'O', 'O', 'T'};
const uint8_t kNormalTag[4] = {0xFF, 0xFF, 0xFF, 0xFF};

void startServiceSector(uint8_t* sector, uint8_t code) {
  sector[1] = kServiceFamily;
  sector[2] = code;
}

// A command without parameters; true when written.
bool sendPlain(uint8_t code) {
  CommandBatch batch(1);
  startServiceSector(batch.sector(0), code);
  return batch.send(1) != 0;
}

// A command addressing a block of device flash; true when written.
bool sendAddressed(uint8_t code, uint32_t address) {
  CommandBatch batch(1);
  startServiceSector(batch.sector(0), code);
  putLe32(batch.sector(0) + 3, address);
  return batch.send(1) != 0;
}

bool readAnswer(uint8_t* buffer, int n) {
  if (n <= 0) return false;
  return readDeviceData(kAnswerOffset, buffer, static_cast<uint32_t>(n)) > 0;
}

bool statusIsBoot(const uint8_t status[4]) { return std::memcmp(status, kBootTag, 4) == 0; }

}  // namespace

bool readDeviceKey(uint8_t* buffer, int n) {
  if (!sendPlain(kDeviceKey)) return false;
  return readAnswer(buffer, n);
}

bool readDeviceStatus(uint8_t* buffer, int n) {
  // The status is read even when the request could not be written: the
  // reader may still present its last status.
  sendPlain(kDeviceStatus);
  return readAnswer(buffer, n);
}

bool setDeviceMode(const uint8_t tag[4]) {
  CommandBatch batch(1);
  startServiceSector(batch.sector(0), kDeviceMode);
  std::memcpy(batch.sector(0) + 3, tag, 4);
  return batch.send(1) != 0;
}

bool readUpdateRecord(uint8_t* buffer, int n) {
  sendPlain(kUpdateRecordRead);
  return readAnswer(buffer, n);
}

bool sendUpdateRecord(const uint8_t* bytes, int n) {
  CommandBatch batch(1);
  startServiceSector(batch.sector(0), kUpdateRecordWrite);
  // The record field holds 16 bytes; a longer run is cut there.
  const int length = std::clamp(n, 0, kUpdateRecordLength);
  if (length > 0) std::memcpy(batch.sector(0) + 3, bytes, static_cast<size_t>(length));
  return batch.send(1) != 0;
}

bool prepareFirmwareWrite() { return sendPlain(kPrepareWrite); }

bool eraseFirmwareBlock(uint32_t address) { return sendAddressed(kBlockErase, address); }

bool readBlockChecksum(uint32_t address, uint16_t* out) {
  if (!sendAddressed(kBlockChecksum, address)) return false;
  uint8_t answer[2] = {};
  // Both bytes are needed; one byte alone is not a checksum.
  if (readDeviceData(kAnswerOffset, answer, 2) < 2) return false;
  *out = static_cast<uint16_t>(answer[0] | answer[1] << 8);
  return true;
}

bool writeFirmwareData(uint32_t address, const uint8_t* bytes, int length) {
  if (length < 0) length = 0;
  int chunks = length / kBlockWriteChunk + (length % kBlockWriteChunk != 0 ? 1 : 0);
  if (chunks > kMaxSectors) chunks = 0;
  CommandBatch batch(chunks);
  for (int k = 0; k < chunks; ++k) {
    uint8_t* sector = batch.sector(k);
    const int chunkLength = k + 1 < chunks ? kBlockWriteChunk : length - k * kBlockWriteChunk;
    startServiceSector(sector, kBlockWrite);
    putLe32(sector + 3, address + static_cast<uint32_t>(kBlockWriteChunk * k));
    putLe16(sector + 7, static_cast<uint32_t>(chunkLength));
    std::memcpy(sector + 12, bytes + static_cast<size_t>(k) * kBlockWriteChunk,
                static_cast<size_t>(chunkLength));
  }
  return batch.send(chunks) != 0;
}

int restartDevice() {
  CommandBatch batch(1);
  startServiceSector(batch.sector(0), kRestart);
  return batch.send(1);
}

bool enterBootMode() {
  uint8_t status[4] = {};
  if (!readDeviceStatus(status, 4)) return false;
  if (statusIsBoot(status)) return true;
  if (!setDeviceMode(kBootTag)) return false;
  std::memset(status, 0, sizeof status);
  if (!readDeviceStatus(status, 4)) return false;
  return statusIsBoot(status);
}

bool leaveBootMode() {
  uint8_t status[4] = {};
  if (!readDeviceStatus(status, 4)) return false;
  if (status[0] == 0xFF) return true;
  if (!setDeviceMode(kNormalTag)) return false;
  std::memset(status, 0, sizeof status);
  if (!readDeviceStatus(status, 4)) return false;
  // After leaving the boot loader the reader's status begins with '0'.
  return status[0] == '0';
}

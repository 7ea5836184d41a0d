#include "device/bus_commands.h"

#include <climits>
#include <cstring>

#include "device/command_sector.h"
#include "device/mailbox_transport.h"

BusOps busOps{};

namespace {

constexpr uint8_t kBusFamily = 0x0E;

enum BusCommand : uint8_t {
  kPortInit = 0x01,
  kCpuWrite = 0x05,
  kCpuWriteFlash = 0x06,
  kPpuWrite = 0x08,
  kPrgFlash = 0x09,
  kChrFlash = 0x0A,
  kFlashConfig = 0x0B,
};

constexpr int kFlashChunk = 480;
// A batch of more sectors than this would not fit the int count of bytes.
constexpr int kMaxSectors = INT_MAX / kSectorSize;

void startBusSector(uint8_t* sector, uint8_t code) {
  sector[1] = kBusFamily;
  sector[2] = code;
}

// One sector per byte written: address at 4..5, length 1, the byte at 12.
void putSingleByteWrite(uint8_t* sector, uint8_t code, uint32_t address, uint32_t value) {
  startBusSector(sector, code);
  putLe16(sector + 4, address);
  putLe16(sector + 8, 1);
  sector[12] = static_cast<uint8_t>(value & 0xFF);
}

int sendSingleByteWrites(uint8_t code, const int* addresses, const int* values, int count) {
  if (count <= 0 || count > kMaxSectors) count = 0;
  CommandBatch batch(count);
  for (int i = 0; i < count; ++i)
    putSingleByteWrite(batch.sector(i), code, static_cast<uint32_t>(addresses[i]),
                       static_cast<uint32_t>(values[i]));
  return batch.send(count);
}

int sendFlashData(uint8_t code, uint32_t address, const uint8_t* source, int length) {
  if (length < 0) length = 0;
  int chunks = length / kFlashChunk + (length % kFlashChunk != 0 ? 1 : 0);
  if (chunks > kMaxSectors) chunks = 0;
  CommandBatch batch(chunks);
  for (int k = 0; k < chunks; ++k) {
    uint8_t* sector = batch.sector(k);
    const int chunkLength = k + 1 < chunks ? kFlashChunk : length - k * kFlashChunk;
    startBusSector(sector, code);
    putLe16(sector + 4, address + static_cast<uint32_t>(kFlashChunk * k));
    putLe16(sector + 8, static_cast<uint32_t>(chunkLength));
    std::memcpy(sector + 12, source + static_cast<size_t>(k) * kFlashChunk,
                static_cast<size_t>(chunkLength));
    // The first 8 bytes of the data area travel enciphered, as one block.
    encipherFlashBlocks(sector + 12, 8);
  }
  return batch.send(chunks);
}

int ppuWrite(const int* addresses, const int* values, int count) {
  return sendSingleByteWrites(kPpuWrite, addresses, values, count);
}

int cpuWrite(const int* addresses, const int* values, int count) {
  return sendSingleByteWrites(kCpuWrite, addresses, values, count);
}

int cpuWriteFlash(const int* addresses, const int* values, int count) {
  return sendSingleByteWrites(kCpuWriteFlash, addresses, values, count);
}

int prgFlash(uint32_t address, const uint8_t* source, int length) {
  return sendFlashData(kPrgFlash, address, source, length);
}

int chrFlash(uint32_t address, const uint8_t* source, int length) {
  return sendFlashData(kChrFlash, address, source, length);
}

// Battery RAM is written byte by byte, one CpuWrite sector per byte, the
// address wrapping within 16 bits.
int ramWrite(uint32_t address, const uint8_t* source, int length) {
  if (length <= 0 || length > kMaxSectors) length = 0;
  CommandBatch batch(length);
  for (int i = 0; i < length; ++i)
    putSingleByteWrite(batch.sector(i), kCpuWrite, address + static_cast<uint32_t>(i), source[i]);
  return batch.send(length);
}

}  // namespace

int initCartridgePort(bool oldAdapter) {
  // The table is in place even when the PortInit sector cannot be sent.
  busOps = BusOps{readDumpData, readDumpData, ppuWrite,  cpuWrite,
                  cpuWriteFlash, prgFlash,    chrFlash,  ramWrite};
  CommandBatch batch(1);
  startBusSector(batch.sector(0), kPortInit);
  batch.sector(0)[3] = oldAdapter ? 1 : 0;
  return batch.send(1);
}

int configureFlash(const int values[4]) {
  CommandBatch batch(1);
  uint8_t* sector = batch.sector(0);
  startBusSector(sector, kFlashConfig);
  for (int i = 0; i < 4; ++i) putLe16(sector + 12 + 4 * i, static_cast<uint32_t>(values[i]));
  return batch.send(1);
}

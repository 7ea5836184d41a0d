#include "tests/scripting/fake_bus.h"

#include "device/bus_commands.h"

namespace {

FakeBus* current = nullptr;

int pairCall(char kind, const int* addresses, const int* values, int count) {
  FakeBus::PairCall call{kind, {}, {}};
  for (int i = 0; i < count; ++i) {
    call.addresses.push_back(addresses[i]);
    call.values.push_back(values[i]);
  }
  current->pairs.push_back(call);
  return current->writeResult;
}

int readCall(char kind, uint32_t address, void* destination, uint32_t count) {
  if (count == 1 && ((kind == 'c' && address == 0xE000) || (kind == 'p' && address == 0))) {
    int& reads = kind == 'c' ? current->cpuProbeReads : current->ppuProbeReads;
    int& busyLeft = kind == 'c' ? current->cpuBusyPolls : current->ppuBusyPolls;
    ++reads;
    const bool busy = busyLeft-- > 0;
    *static_cast<uint8_t*>(destination) = busy ? 0x00 : 0xFF;
    return 1;
  }
  current->blocks.push_back({kind, address, count, {}});
  const uint32_t delivered = count > static_cast<uint32_t>(current->readShortBy) ? count - current->readShortBy : 0;
  auto* out = static_cast<uint8_t*>(destination);
  for (uint32_t i = 0; i < delivered; ++i) out[i] = FakeBus::byteAt(kind, address + i);
  return static_cast<int>(delivered);
}

int blockWrite(char kind, uint32_t address, const uint8_t* source, int length) {
  current->blocks.push_back({kind, address, static_cast<uint32_t>(length),
                             std::vector<uint8_t>(source, source + (length > 0 ? length : 0))});
  return current->writeResult;
}

}  // namespace

void FakeBus::install() {
  current = this;
  busOps.cpuRead = [](uint32_t a, void* d, uint32_t n) { return readCall('c', a, d, n); };
  busOps.ppuRead = [](uint32_t a, void* d, uint32_t n) { return readCall('p', a, d, n); };
  busOps.ppuWrite = [](const int* a, const int* v, int n) { return pairCall('p', a, v, n); };
  busOps.cpuWrite = [](const int* a, const int* v, int n) { return pairCall('c', a, v, n); };
  busOps.cpuWriteFlash = [](const int* a, const int* v, int n) { return pairCall('f', a, v, n); };
  busOps.prgFlash = [](uint32_t a, const uint8_t* s, int n) { return blockWrite('P', a, s, n); };
  busOps.chrFlash = [](uint32_t a, const uint8_t* s, int n) { return blockWrite('C', a, s, n); };
  busOps.ramWrite = [](uint32_t a, const uint8_t* s, int n) { return blockWrite('r', a, s, n); };
}

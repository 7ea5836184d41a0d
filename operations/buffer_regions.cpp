#include "operations/buffer_regions.h"

#include <algorithm>

#include "operations/famicom_thread.h"

namespace {

constexpr long long kHeaderSize = 16;

BufferRegion clamped(const FamicomThread& worker, long long begin, long long end, const char* name) {
  const long long size = static_cast<long long>(worker.dataBuffer.size());
  return BufferRegion{begin, std::min(end, size), name};
}

}  // namespace

BufferRegion cpuRegion(const FamicomThread& worker) {
  switch (worker.operation) {
    case ReadRam:
      // The buffer holds 16 unused bytes, then the RAM as it is read.
      return clamped(worker, kHeaderSize, worker.dataSize, "RAM");
    case WriteRam:
      // The .sav image lies at byte 0; dataSize counts it plus 16.
      return clamped(worker, 0, static_cast<long long>(worker.dataSize) - kHeaderSize, "RAM");
    default:
      return clamped(worker, kHeaderSize, kHeaderSize + worker.prgSize, "PRG");
  }
}

BufferRegion ppuRegion(const FamicomThread& worker) {
  const long long begin = kHeaderSize + static_cast<long long>(worker.prgSize);
  return clamped(worker, begin, begin + worker.chrSize, "CHR");
}

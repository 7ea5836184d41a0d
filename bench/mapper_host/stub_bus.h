#pragma once

// The cartridge both mapper benchmark hosts pretend to read: bus writes are
// folded into a hash and remembered as the bank latch, block reads copy
// bytes of a fixed pattern chosen by the latch and the address. Nothing
// waits for a reader, so the time goes to the script and its native calls.
// Both hosts print the same summary line for the same script, which is what
// bench/mapper/expected holds.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace bench {

class StubBus {
 public:
  StubBus() : pattern_(kWindow + 0x10000) {
    uint32_t x = 0x12345678u;
    for (auto& byte : pattern_) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      byte = static_cast<uint8_t>(x);
    }
  }

  // One batch of (address, value) write cycles.
  int write(const int* addresses, const int* values, int count) {
    for (int i = 0; i < count; ++i) {
      hash_ = (hash_ ^ static_cast<uint32_t>(addresses[i] & 0xFFFF)) * 16777619u;
      hash_ = (hash_ ^ static_cast<uint32_t>(values[i] & 0xFF)) * 16777619u;
      latch_ = static_cast<uint32_t>(values[i] & 0xFF);
    }
    writes_ += static_cast<uint64_t>(count);
    return 1;
  }

  // A block read of `count` (at most 0xFFFF) bytes; delivers all of them.
  int read(uint32_t address, void* destination, uint32_t count) {
    const uint32_t from = ((latch_ << 10) + address) & (kWindow - 1);
    std::memcpy(destination, pattern_.data() + from, count);
    ++reads_;
    return static_cast<int>(count);
  }

  // "rounds=R writes=W reads=N bus=HASH image=HASH" for the data buffer.
  void printSummary(long long rounds, const std::vector<uint8_t>& image) const {
    uint32_t imageHash = 2166136261u;
    for (uint8_t byte : image) imageHash = (imageHash ^ byte) * 16777619u;
    std::printf("rounds=%lld writes=%llu reads=%llu bus=%08x image=%08x\n", rounds,
                static_cast<unsigned long long>(writes_), static_cast<unsigned long long>(reads_), hash_,
                imageHash);
  }

 private:
  static constexpr uint32_t kWindow = 0x20000;  // the latch selects within 128 KiB
  std::vector<uint8_t> pattern_;
  uint32_t hash_ = 2166136261u;
  uint32_t latch_ = 0;
  uint64_t writes_ = 0;
  uint64_t reads_ = 0;
};

}  // namespace bench

#pragma once

// A parallel NOR flash chip with the JEDEC command set of 29F/39SF parts, as
// described in board.h: unlock cycles, byte program, chip and 4 KiB sector
// erase, ID mode. Addresses are chip addresses; the command addresses 0x5555
// and 0x2AAA are decoded on A0..A14, or on all address lines of a chip
// smaller than 32 KiB.

#include <chrono>
#include <cstdint>
#include <vector>

#include "sim/boards/board.h"

namespace sim {

class FlashChip {
 public:
  // The chip starts holding `contents` (its size is the chip's size, a power
  // of two of at least 4 KiB).
  FlashChip(std::vector<uint8_t> contents, EraseTiming timing);

  size_t size() const { return cells_.size(); }
  const std::vector<uint8_t>& contents() const { return cells_; }

  // A read cycle: the cell, the ID bytes in ID mode, or the busy status
  // while an erase runs (each such read counts as one poll).
  uint8_t read(uint32_t address);
  // A write cycle: one step of a command sequence.
  void write(uint32_t address, uint8_t value);

  // Whether an erase is still running (looks at the clock, counts no poll).
  bool erasing();

 private:
  enum class Step { Idle, Unlocked1, Unlocked2, Program, Erase1, Erase2, Erase3 };

  bool isUnlock1(uint32_t address) const { return (address & commandMask_) == (0x5555u & commandMask_); }
  bool isUnlock2(uint32_t address) const { return (address & commandMask_) == (0x2AAAu & commandMask_); }
  void startErase(size_t first, size_t count);
  void finishErase();

  std::vector<uint8_t> cells_;
  EraseTiming timing_;
  uint32_t commandMask_;
  Step step_ = Step::Idle;
  bool idMode_ = false;

  bool eraseRunning_ = false;
  size_t eraseFirst_ = 0;
  size_t eraseCount_ = 0;
  unsigned busyReads_ = 0;
  std::chrono::steady_clock::time_point eraseStart_;
  bool toggle_ = false;
};

}  // namespace sim

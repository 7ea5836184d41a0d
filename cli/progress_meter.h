#pragma once

#include <cstdint>

// Turns the worker's progress reports into one figure for the whole run.
// The worker counts each phase on its own (PRG bytes of the PRG size, then
// CHR bytes of the CHR size), so a report whose total changes or whose count
// goes back starts a new phase; the bytes of finished phases are kept.
class ProgressMeter {
 public:
  // `expectedBytes`: what the whole run moves (PRG + CHR, or the RAM size);
  // 0 when unknown, then each phase's own total is used.
  explicit ProgressMeter(int64_t expectedBytes = 0) : expected_(expectedBytes) {}

  // One report of the worker at `elapsedMs` since the run started.
  void report(int done, int total, int64_t elapsedMs);

  int64_t moved() const { return base_ + lastDone_; }
  int64_t expected() const { return expected_; }
  // 0.0 .. 1.0
  double fraction() const;
  // Bytes per second so far; 0 before any time has passed.
  double bytesPerSecond() const;
  // Seconds still to go at the rate so far; -1 when it cannot be told.
  double secondsLeft() const;

 private:
  int64_t expected_;
  int64_t base_ = 0;
  int lastDone_ = 0;
  int lastTotal_ = -1;
  int64_t elapsedMs_ = 0;
};

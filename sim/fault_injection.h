#pragma once

// Faults the virtual reader can be told to show, for testing how the program
// copes with a misbehaving reader. Counts are of file operations the drive
// receives: a "batch" is one opening of CMD.CMD for writing, a "read" one
// read request on B-DRIVER.DMP or DUMP.ROM. A limit of -1 is off.

#include <cstdint>
#include <vector>

namespace sim {

struct FaultPlan {
  int failBatchesAfter = -1;  // batches after the first N fail (every write returns an I/O error)
  int shortReadsAfter = -1;   // reads after the first N deliver half of what was asked
  int failReadsAfter = -1;    // reads after the first N fail with an I/O error
  int vanishAfter = -1;       // after N batches and reads together the reader is gone
  int hangAfter = -1;         // after N batches and reads together the reader answers nothing more
  // After each N, batches and reads together, the reader answers nothing
  // until it is resumed.
  std::vector<int> pausesAfter;
};

class FaultInjector {
 public:
  enum class Read { Whole, Short, Fail };

  explicit FaultInjector(const FaultPlan& plan = {}) : plan_(plan) {}

  // A new CMD.CMD batch begins; true when its writes must fail.
  bool batchFails();
  // A read request arrives; what to do with it.
  Read nextRead();
  // Whether the reader has vanished (files gone, every operation an error).
  bool vanished() const { return vanished_; }
  // Whether the reader has stopped answering: the operation that made it so
  // and every one after it are left waiting until the drive goes away.
  bool hung() const { return hung_; }
  // Whether the reader pauses: the operation that made it so waits until
  // resume(), then it and the ones after it are answered as before, up to
  // the next pause.
  bool paused() const { return paused_; }
  void resume() { paused_ = false; }

 private:
  void countOperation();

  FaultPlan plan_;
  int64_t batches_ = 0;
  int64_t reads_ = 0;
  int64_t operations_ = 0;
  bool vanished_ = false;
  bool hung_ = false;
  bool paused_ = false;
};

}  // namespace sim

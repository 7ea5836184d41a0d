#pragma once

// Ctrl-C, SIGTERM or SIGHUP during a flash: the first one raises the
// worker's cancel flag, as the window's Cancel button does, so the run
// stops at its next erase poll (past the last erase, the flash completes);
// a second one ends the program at once (the default action). Held for the
// length of one worker run; the previous handling comes back when it ends.
// A signal the program was started ignoring stays ignored.

#include <atomic>
#include <optional>

#include "cli/ending_signals.h"

class InterruptCancel {
 public:
  explicit InterruptCancel(std::atomic<int>* cancelFlag);
  ~InterruptCancel();
  InterruptCancel(const InterruptCancel&) = delete;
  InterruptCancel& operator=(const InterruptCancel&) = delete;

  // The signal that arrived while this was held, or 0.
  int signal() const;

 private:
  std::optional<EndingSignalHandlers> handlers_;
};

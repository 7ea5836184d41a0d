#pragma once

// Ctrl-C during a flash: the first SIGINT raises the worker's cancel flag,
// as the window's Cancel button does, so the run stops at its next erase
// poll; a second SIGINT ends the program at once (the default action).
// Held for the length of one worker run; the previous handling comes back
// when it ends.

#include <atomic>
#include <csignal>

class InterruptCancel {
 public:
  explicit InterruptCancel(std::atomic<int>* cancelFlag);
  ~InterruptCancel();
  InterruptCancel(const InterruptCancel&) = delete;
  InterruptCancel& operator=(const InterruptCancel&) = delete;

  // Whether a SIGINT arrived while this was held.
  bool interrupted() const;

 private:
  struct sigaction previous_ {};
  bool installed_ = false;
};

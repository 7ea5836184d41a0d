#pragma once

// Ties holvin-sim to the program that started it. That program keeps the
// write end of a pipe and hands the read end to holvin-sim; when the program
// ends, however it ends (a crash or SIGKILL included), the kernel closes the
// write end and the pipe reads end-of-file. The lifeline then sends `signal`
// to the thread that created it, again every 100 ms until the lifeline is
// destroyed, so that a signal that lands just before a blocking read still
// ends the loop at the next one.

#include <csignal>
#include <pthread.h>

#include <atomic>
#include <thread>

namespace sim {

class Lifeline {
 public:
  // Starts watching `fd`. A bad descriptor counts as a hung-up pipe.
  Lifeline(int fd, int signal);
  // Stops watching; no signal is sent afterwards.
  ~Lifeline();
  Lifeline(const Lifeline&) = delete;
  Lifeline& operator=(const Lifeline&) = delete;

  // Whether the watch runs (false only when the system refused a pipe or a thread).
  bool active() const { return thread_.joinable(); }
  // Whether the pipe has hung up.
  bool lost() const { return lost_; }

 private:
  void watch();

  int fd_;
  int signal_;
  pthread_t owner_;
  int stop_[2] = {-1, -1};
  std::atomic<bool> lost_{false};
  std::thread thread_;
};

}  // namespace sim

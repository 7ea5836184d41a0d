#include "sim/fuse/lifeline.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace sim {

namespace {

constexpr int kRepeatMs = 100;

}  // namespace

Lifeline::Lifeline(int fd, int signal) : fd_(fd), signal_(signal), owner_(pthread_self()) {
  if (pipe2(stop_, O_CLOEXEC) != 0) {
    stop_[0] = stop_[1] = -1;
    return;
  }
  // The watcher must not take process-directed signals meant for the owner.
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  try {
    thread_ = std::thread([this] { watch(); });
  } catch (const std::system_error&) {
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

Lifeline::~Lifeline() {
  if (stop_[1] >= 0) {
    const char byte = 0;
    while (write(stop_[1], &byte, 1) < 0 && errno == EINTR) {
    }
  }
  if (thread_.joinable()) thread_.join();
  for (int end : stop_)
    if (end >= 0) close(end);
}

void Lifeline::watch() {
  pollfd fds[2] = {{fd_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
  while (!lost_) {
    const int ready = poll(fds, 2, -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      lost_ = true;
      break;
    }
    if (fds[1].revents) return;
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      lost_ = true;
    } else if (fds[0].revents & POLLIN) {
      // Whatever the starter writes is ignored; only end-of-file counts.
      char buffer[256];
      const ssize_t got = read(fd_, buffer, sizeof buffer);
      if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) lost_ = true;
    }
  }
  for (;;) {
    pthread_kill(owner_, signal_);
    pollfd stop = {stop_[0], POLLIN, 0};
    if (poll(&stop, 1, kRepeatMs) > 0) return;
  }
}

}  // namespace sim

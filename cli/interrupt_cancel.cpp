#include "cli/interrupt_cancel.h"

#include <unistd.h>

#include <cstring>

namespace {

std::atomic<int>* gCancelFlag = nullptr;
volatile sig_atomic_t gInterrupted = 0;

constexpr char kNotice[] =
    "\nholvin-cli: Ctrl-C: the flash stops at its next erase poll, as with the window's Cancel. "
    "Press Ctrl-C again to end at once.\n";

void onInterrupt(int) {
  gInterrupted = 1;
  if (gCancelFlag != nullptr) gCancelFlag->store(1);
  // The next Ctrl-C takes the default action.
  std::signal(SIGINT, SIG_DFL);
  const ssize_t written = write(STDERR_FILENO, kNotice, sizeof kNotice - 1);
  (void)written;
}

}  // namespace

static_assert(std::atomic<int>::is_always_lock_free, "the cancel flag is raised from a signal handler");

InterruptCancel::InterruptCancel(std::atomic<int>* cancelFlag) {
  gCancelFlag = cancelFlag;
  gInterrupted = 0;
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  installed_ = sigaction(SIGINT, &action, &previous_) == 0;
}

InterruptCancel::~InterruptCancel() {
  if (installed_) sigaction(SIGINT, &previous_, nullptr);
  gCancelFlag = nullptr;
}

bool InterruptCancel::interrupted() const { return gInterrupted != 0; }

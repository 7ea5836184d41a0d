#include "cli/interrupt_cancel.h"

#include <unistd.h>

#include <cstring>

namespace {

std::atomic<int>* gCancelFlag = nullptr;
volatile sig_atomic_t gSignal = 0;

constexpr char kInterruptNotice[] =
    "\nholvin-cli: Ctrl-C: the flash stops at its next erase poll, as with the window's Cancel. "
    "Press Ctrl-C again to end at once.\n";
constexpr char kEndNotice[] =
    "\nholvin-cli: asked to end: the flash stops at its next erase poll, as with the window's Cancel, and the "
    "program ends after its last lines. A second signal ends it at once.\n";

void onSignal(int signal) {
  gSignal = signal;
  if (gCancelFlag != nullptr) gCancelFlag->store(1);
  // The next one takes the default action.
  EndingSignalHandlers::fallBackToDefaults(onSignal);
  const char* notice = signal == SIGINT ? kInterruptNotice : kEndNotice;
  const ssize_t written = write(STDERR_FILENO, notice, std::strlen(notice));
  (void)written;
}

}  // namespace

static_assert(std::atomic<int>::is_always_lock_free, "the cancel flag is raised from a signal handler");

InterruptCancel::InterruptCancel(std::atomic<int>* cancelFlag) {
  gCancelFlag = cancelFlag;
  gSignal = 0;
  handlers_.emplace(onSignal);
}

InterruptCancel::~InterruptCancel() {
  handlers_.reset();
  gCancelFlag = nullptr;
}

int InterruptCancel::signal() const { return gSignal; }

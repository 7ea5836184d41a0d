#include "cli/ending_signals.h"

#include <pthread.h>

namespace {

sigset_t endingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : EndingSignalHandlers::kSignals) sigaddset(&set, signal);
  return set;
}

}  // namespace

EndingSignalHandlers::EndingSignalHandlers(void (*handler)(int)) {
  for (int i = 0; i < kCount; ++i) {
    struct sigaction current {};
    if (sigaction(kSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_mask = endingSignals();
    installed_[i] = sigaction(kSignals[i], &action, &previous_[i]) == 0;
  }
}

EndingSignalHandlers::~EndingSignalHandlers() {
  const EndingSignalsHeld held;
  for (int i = 0; i < kCount; ++i)
    if (installed_[i]) sigaction(kSignals[i], &previous_[i], nullptr);
}

void EndingSignalHandlers::fallBackToDefaults(void (*handler)(int)) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  for (const int signal : kSignals) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == handler)
      sigaction(signal, &fallback, nullptr);
  }
}

EndingSignalsHeld::EndingSignalsHeld() {
  const sigset_t held = endingSignals();
  pthread_sigmask(SIG_BLOCK, &held, &before_);
}

EndingSignalsHeld::~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

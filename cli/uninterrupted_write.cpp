#include "cli/uninterrupted_write.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr size_t kCount = sizeof kSignals / sizeof kSignals[0];
struct sigaction gPrevious[kCount];
bool gInstalled[kCount];
const char* gNotice = nullptr;
volatile sig_atomic_t gNoted = 0;

void onSignal(int signal) {
  // From here on each of them takes its default action: a second one ends
  // the program at once.
  for (size_t i = 0; i < kCount; ++i) {
    if (!gInstalled[i]) continue;
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(kSignals[i], &fallback, nullptr);
  }
  gNoted = signal;
  const ssize_t written = write(STDERR_FILENO, gNotice, std::strlen(gNotice));
  (void)written;
}

}  // namespace

UninterruptedWrite::UninterruptedWrite(const char* notice) {
  gNotice = notice;
  gNoted = 0;
  for (size_t i = 0; i < kCount; ++i) {
    struct sigaction current {};
    gInstalled[i] = false;
    if (sigaction(kSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (const int other : kSignals) sigaddset(&action.sa_mask, other);
    gInstalled[i] = sigaction(kSignals[i], &action, &gPrevious[i]) == 0;
  }
}

UninterruptedWrite::~UninterruptedWrite() {
  // Held back while the previous handling comes back; one arriving now is
  // taken by that handling.
  sigset_t held;
  sigset_t before;
  sigemptyset(&held);
  for (const int signal : kSignals) sigaddset(&held, signal);
  pthread_sigmask(SIG_BLOCK, &held, &before);
  for (size_t i = 0; i < kCount; ++i)
    if (gInstalled[i]) sigaction(kSignals[i], &gPrevious[i], nullptr);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (gNoted == 0) return;
  // The run's lines are out; now the program ends as the signal asked.
  std::fflush(nullptr);
  raise(gNoted);
}

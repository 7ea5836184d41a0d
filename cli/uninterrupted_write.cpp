#include "cli/uninterrupted_write.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include "cli/ending_signals.h"

namespace {

std::optional<EndingSignalHandlers> gHandlers;
const char* gNotice = nullptr;
volatile sig_atomic_t gNoted = 0;

void onSignal(int signal) {
  // A second one ends the program at once.
  EndingSignalHandlers::fallBackToDefaults(onSignal);
  gNoted = signal;
  const ssize_t written = write(STDERR_FILENO, gNotice, std::strlen(gNotice));
  (void)written;
}

}  // namespace

UninterruptedWrite::UninterruptedWrite(const char* notice) {
  gNotice = notice;
  gNoted = 0;
  gHandlers.emplace(onSignal);
}

UninterruptedWrite::~UninterruptedWrite() {
  gHandlers.reset();
  if (gNoted == 0) return;
  // The run's lines are out; now the program ends as the signal asked.
  std::fflush(nullptr);
  raise(gNoted);
}

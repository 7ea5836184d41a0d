#pragma once

// SIGINT, SIGTERM and SIGHUP: what ends a program run from a terminal
// (Ctrl-C, kill, the terminal closed). Handlers of holvin-cli's own for
// them, installed for as long as this is held; a signal the program was
// started ignoring stays ignored. While a handler runs, the other two wait.

#include <signal.h>

class EndingSignalHandlers {
 public:
  explicit EndingSignalHandlers(void (*handler)(int));
  // The previous handling comes back, with the three held meanwhile so that
  // none arrives half-way.
  ~EndingSignalHandlers();
  EndingSignalHandlers(const EndingSignalHandlers&) = delete;
  EndingSignalHandlers& operator=(const EndingSignalHandlers&) = delete;

  // Each of the three that `handler` handles takes its default action from
  // now on (the others keep theirs: an ignored one stays ignored). Safe in a
  // signal handler.
  static void fallBackToDefaults(void (*handler)(int));

  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  static constexpr int kCount = sizeof kSignals / sizeof kSignals[0];

 private:
  struct sigaction previous_[kCount];
  bool installed_[kCount] = {};
};

// Holds the three back on this thread while it lives.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t before_;
};

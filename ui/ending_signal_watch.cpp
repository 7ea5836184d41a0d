#include "ui/ending_signal_watch.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kCount = sizeof kSignals / sizeof kSignals[0];

// The pipe from the handler to the event loop (self-pipe: writing to a pipe
// is one of the few things a signal handler may do).
int pipeEnds[2] = {-1, -1};
struct sigaction previous[kCount];
bool installed[kCount] = {};

void onEndingSignal(int signal) {
  const int savedErrno = errno;
  // From now on each of the three ends the program at once.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  for (int i = 0; i < kCount; ++i)
    if (installed[i]) sigaction(kSignals[i], &fallback, nullptr);
  const unsigned char number = static_cast<unsigned char>(signal);
  if (write(pipeEnds[1], &number, 1) < 0) {
    // A full pipe already holds a signal for the loop.
  }
  errno = savedErrno;
}

sigset_t endingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kSignals) sigaddset(&set, signal);
  return set;
}

}  // namespace

EndingSignalWatch::EndingSignalWatch(QObject* parent) : QObject(parent) {
  if (pipeEnds[0] >= 0 || pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &EndingSignalWatch::readSignal);
  for (int i = 0; i < kCount; ++i) {
    struct sigaction current {};
    if (sigaction(kSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    // While the handler runs, the other two wait.
    action.sa_mask = endingSignals();
    installed[i] = sigaction(kSignals[i], &action, &previous[i]) == 0;
  }
}

EndingSignalWatch::~EndingSignalWatch() {
  if (!notifier_) return;
  sigset_t held = endingSignals();
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &held, &before);
  for (int i = 0; i < kCount; ++i) {
    if (installed[i]) sigaction(kSignals[i], &previous[i], nullptr);
    installed[i] = false;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  delete notifier_;
  close(pipeEnds[0]);
  close(pipeEnds[1]);
  pipeEnds[0] = pipeEnds[1] = -1;
}

void EndingSignalWatch::readSignal() {
  unsigned char number = 0;
  while (read(pipeEnds[0], &number, 1) == 1) {
    if (received_ != 0) continue;
    received_ = number;
    emit endRequested(received_);
  }
}

void EndingSignalWatch::endAsReceived() const {
  if (received_ == 0) return;
  struct sigaction current {};
  if (sigaction(received_, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(received_, &fallback, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, received_);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(received_);
}

#else

EndingSignalWatch::EndingSignalWatch(QObject* parent) : QObject(parent) {}
EndingSignalWatch::~EndingSignalWatch() = default;
void EndingSignalWatch::readSignal() {}
void EndingSignalWatch::endAsReceived() const {}

#endif

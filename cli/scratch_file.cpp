#include "cli/scratch_file.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryFile>
#include <atomic>
#include <cstring>

namespace {

// The files to remove when a signal ends the program. A slot's path is
// complete before its flag is raised, and the flag is lowered before the
// path changes, so the handler reads only whole paths.
constexpr int kSlots = 4;
char gPaths[kSlots][PATH_MAX];
std::atomic<bool> gInUse[kSlots];
int gHeld = 0;  // slots in use; the handlers are installed while it is above 0

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gPrevious[sizeof kSignals / sizeof kSignals[0]];
bool gInstalled[sizeof kSignals / sizeof kSignals[0]];

void onEndingSignal(int signal) {
  for (int i = 0; i < kSlots; ++i)
    if (gInUse[i].load()) unlink(gPaths[i]);
  // Then end as the signal would have ended the program.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}

void installHandlers() {
  for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
    struct sigaction current {};
    gInstalled[i] = false;
    if (sigaction(kSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    for (const int other : kSignals) sigaddset(&action.sa_mask, other);
    gInstalled[i] = sigaction(kSignals[i], &action, &gPrevious[i]) == 0;
  }
}

void restoreHandlers() {
  for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
    if (gInstalled[i]) sigaction(kSignals[i], &gPrevious[i], nullptr);
}

// Holds the ending signals back on this thread while a slot changes along
// with its file.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : kSignals) sigaddset(&held, signal);
    pthread_sigmask(SIG_BLOCK, &held, &before_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

}  // namespace

ScratchFile::ScratchFile(const QString& pattern) {
  const SignalsHeld held;
  int slot = 0;
  while (slot < kSlots && gInUse[slot].load()) ++slot;
  if (slot == kSlots) {
    errorString_ = QStringLiteral("too many scratch files at once");
    return;
  }
  QTemporaryFile file(pattern);
  file.setAutoRemove(false);
  if (!file.open()) {
    errorString_ = file.errorString();
    return;
  }
  fileName_ = file.fileName();
  file.close();
  const QByteArray path = QFile::encodeName(fileName_);
  if (path.size() >= PATH_MAX) {
    QFile::remove(fileName_);
    errorString_ = QStringLiteral("the folder's path is too long");
    return;
  }
  std::memcpy(gPaths[slot], path.constData(), static_cast<size_t>(path.size()) + 1);
  gInUse[slot].store(true);
  if (gHeld++ == 0) installHandlers();
  slot_ = slot;
}

ScratchFile::~ScratchFile() {
  if (slot_ < 0) return;
  const SignalsHeld held;
  QFile::remove(fileName_);
  gInUse[slot_].store(false);
  if (--gHeld == 0) restoreHandlers();
}

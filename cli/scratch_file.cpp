#include "cli/scratch_file.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryFile>
#include <atomic>
#include <cstring>
#include <optional>

#include "cli/ending_signals.h"

namespace {

// The files to remove when a signal ends the program. A slot's path is
// complete before its flag is raised, and the flag is lowered before the
// path changes, so the handler reads only whole paths.
constexpr int kSlots = 4;
char gPaths[kSlots][PATH_MAX];
std::atomic<bool> gInUse[kSlots];
int gHeld = 0;  // slots in use; the handlers are installed while it is above 0

std::optional<EndingSignalHandlers> gHandlers;

void onEndingSignal(int signal) {
  for (int i = 0; i < kSlots; ++i)
    if (gInUse[i].load()) unlink(gPaths[i]);
  // Then end as the signal would have ended the program.
  EndingSignalHandlers::fallBackToDefaults(onEndingSignal);
  raise(signal);
}

}  // namespace

ScratchFile::ScratchFile(const QString& pattern) {
  const EndingSignalsHeld held;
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
  if (gHeld++ == 0) gHandlers.emplace(onEndingSignal);
  slot_ = slot;
}

ScratchFile::~ScratchFile() {
  if (slot_ < 0) return;
  const EndingSignalsHeld held;
  QFile::remove(fileName_);
  gInUse[slot_].store(false);
  if (--gHeld == 0) gHandlers.reset();
}

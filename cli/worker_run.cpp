#include "cli/worker_run.h"

#include <QCoreApplication>

#include "cli/exit_codes.h"
#include "cli/run_report.h"
#include "firmware/update_thread.h"
#include "operations/famicom_thread.h"

namespace {

// The worker's body run on the calling thread. The window starts it on a
// thread of its own to keep the window responsive; the command line has
// nothing else to do meanwhile, and a thread started, scheduled and joined
// for every run costs more than the run's own work on a small cartridge.
// Reached through a derived class only to name the protected body; the
// call itself goes to the worker object as it is.
template <typename Worker>
struct InlineRun : Worker {
  using Worker::run;
};

template <typename Worker>
void runHere(Worker& worker) {
  void (Worker::*body)() = &InlineRun<Worker>::run;
  (worker.*body)();
}

template <typename Worker>
WorkerOutcome runToEnd(Worker& worker, RunReport& report) {
  WorkerOutcome outcome;
  const auto logged = QObject::connect(
      &worker, &Worker::log, &worker,
      [&](const QString& line) {
        outcome.lastLine = line;
        report.log(line);
      },
      Qt::DirectConnection);
  const auto progressed = QObject::connect(
      &worker, &Worker::set_progress, &worker, [&](int ile, int max) { report.progress(ile, max); },
      Qt::DirectConnection);
  const auto ended = QObject::connect(
      &worker, &Worker::error, &worker, [&](int err) { outcome.ok = err == 1; }, Qt::DirectConnection);
  runHere(worker);
  QObject::disconnect(logged);
  QObject::disconnect(progressed);
  QObject::disconnect(ended);
  return outcome;
}

}  // namespace

WorkerOutcome runWorker(FamicomThread& worker, RunReport& report) { return runToEnd(worker, report); }
WorkerOutcome runWorker(UpdateThread& worker, RunReport& report) { return runToEnd(worker, report); }

int failureExitCode(const QString& lastLine) {
  const char* const fileLines[] = {"Opem File error.", "Load File error.", "Save file error."};
  for (const char* text : fileLines)
    if (lastLine == QCoreApplication::translate("FamicomThread", text)) return ExitFileError;
  if (lastLine == QCoreApplication::translate("FamicomThread", "Can not found Holvin.") ||
      lastLine == QCoreApplication::translate("UpdateThread", "Can not found Holvin."))
    return ExitNoReader;
  return ExitOperationFailed;
}

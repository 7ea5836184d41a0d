#include "cli/worker_run.h"

#include <QCoreApplication>
#include <QRegularExpression>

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

namespace {

// Whether `line` is the worker's (translated) `text` with its %1..%9 filled in.
bool isWorkerLine(const QString& line, const char* text) {
  const QString translated = QCoreApplication::translate("FamicomThread", text);
  QStringList pieces;
  for (const QString& piece : translated.split(QRegularExpression(QStringLiteral("%[1-9]"))))
    pieces << QRegularExpression::escape(piece);
  const QString pattern = pieces.join(QStringLiteral(".*"));
  return QRegularExpression(QStringLiteral("\\A") + pattern + QStringLiteral("\\z"),
                            QRegularExpression::DotMatchesEverythingOption)
      .match(line)
      .hasMatch();
}

}  // namespace

int failureExitCode(const QString& lastLine) {
  // The worker's lines that are about the user's file rather than the cartridge.
  const char* const fileLines[] = {
      "Opem File error.",
      "Load File error.",
      "Save file error.",
      "The file %1 holds %2 bytes, too few for a cartridge image. The cartridge was not touched.",
      "The file %1 holds %2 bytes, more than any cartridge image. The cartridge was not touched.",
      "The file %1 holds %2 bytes, fewer than the %3 bytes of RAM chosen. Nothing was written.",
      "The file's header counts no PRG, so there is nothing to write. The cartridge was not touched.",
      "The file does not begin with an iNES header (\"NES\" and 1A), so the sizes of its PRG and CHR are not "
      "known. The cartridge was not touched.",
      "The file holds %1 bytes, fewer than its header counts (16 + %2 PRG + %3 CHR = %4 bytes). "
      "The cartridge was not touched.",
      "The file's header says a 512-byte trainer comes before the PRG; a cartridge has no place for it. The "
      "cartridge was not touched.",
      "The file's NES 2.0 header names a mapper above 255, or more than 255 units of PRG or CHR, which Flash ROM "
      "does not write. The cartridge was not touched.",
  };
  for (const char* text : fileLines)
    if (isWorkerLine(lastLine, text)) return ExitFileError;
  if (lastLine == QCoreApplication::translate("FamicomThread", "Can not found Holvin.") ||
      lastLine == QCoreApplication::translate("UpdateThread", "Can not found Holvin."))
    return ExitNoReader;
  return ExitOperationFailed;
}

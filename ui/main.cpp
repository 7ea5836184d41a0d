#include <QApplication>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>

#include "ui/app_icon.h"
#include "ui/command_line.h"
#include "ui/ending_signal_watch.h"
#include "ui/installed_files.h"
#include "ui/start_report.h"
#include "ui/tab_dialog.h"
#include "ui/translation_choice.h"
#include "ui/worker_retirement.h"

namespace {

// How long the program waits at its end for a worker that is still running
// after the window was closed (it is asked to cancel first).
constexpr int kWorkerGraceMs = 5000;

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("fusion"));
  QApplication::setWindowIcon(appIcon());

  QTranslator translator;
  const QString programDir = QCoreApplication::applicationDirPath();
  const QString catalogue =
      chooseCatalogue(programDir, installedCatalogueDir(programDir), QLocale::system().uiLanguages());
  bool catalogueLoaded = false;
  if (!catalogue.isEmpty()) {
    catalogueLoaded = translator.load(catalogue);
    QApplication::installTranslator(&translator);
  }
  const CommandLineAction action =
      handleCommandLine(QCoreApplication::arguments(), programDir, catalogue, catalogueLoaded);
  if (action == CommandLineAction::Exit) return 0;

  int result = 0;
  // A logout or a kill does not cut a writing run in half: the window ends
  // the program when the run has ended (a second signal ends it at once).
  EndingSignalWatch endingSignals;
  {
    TabDialog window;
    QObject::connect(&endingSignals, &EndingSignalWatch::endRequested, &window, &TabDialog::endRequested);
    window.show();
    if (action == CommandLineAction::CheckStart) {
      // Runs as the first thing the event loop does, once the window is
      // built and shown, and ends the loop with the check's status.
      QMetaObject::invokeMethod(
          &window,
          [&window, &catalogue, catalogueLoaded]() {
            const StartCheck check = checkStartedWindow(window, catalogue, catalogueLoaded);
            QTextStream out(stdout);
            for (const QString& line : check.lines) out << line << '\n';
            out.flush();
            QCoreApplication::exit(check.passed ? 0 : 1);
          },
          Qt::QueuedConnection);
    }
    result = app.exec();
  }
  // A worker still running after the window closed is never destroyed under
  // its thread. When it does not end in time, leave without running the
  // destructors of what it might still be using.
  if (!settleRetiredWorkers(kWorkerGraceMs)) {
    std::fflush(nullptr);
    endingSignals.endAsReceived();
    std::_Exit(result);
  }
  // Ended by a signal, the program ends as that signal ends a program, for
  // whoever sent it.
  std::fflush(nullptr);
  endingSignals.endAsReceived();
  return result;
}

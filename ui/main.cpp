#include <QApplication>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>

#include "ui/app_icon.h"
#include "ui/command_line.h"
#include "ui/installed_files.h"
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
  if (!catalogue.isEmpty()) {
    (void)translator.load(catalogue);
    QApplication::installTranslator(&translator);
  }
  if (handleCommandLine(QCoreApplication::arguments(), programDir, catalogue) == CommandLineAction::Exit) return 0;

  int result = 0;
  {
    TabDialog window;
    window.show();
    result = app.exec();
  }
  // A worker still running after the window closed is never destroyed under
  // its thread. When it does not end in time, leave without running the
  // destructors of what it might still be using.
  if (!settleRetiredWorkers(kWorkerGraceMs)) {
    std::fflush(nullptr);
    std::_Exit(result);
  }
  return result;
}

// Grabs the window's pages into PNG files:
//   holvin_screenshot_tour OUTPUT_DIR
// writes fc.png, update.png and about.png, then dumps the cartridge in the
// reader (the demo cartridge: mapper 0, PRG 32 K, CHR 8 K) and writes
// fc-after-dump.png. Exits with 1 when the dump does not succeed.

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "operations/famicom_thread.h"
#include "ui/app_icon.h"
#include "ui/main_tab.h"
#include "ui/settings.h"
#include "ui/tab_dialog.h"

namespace {

bool grab(TabDialog& window, int page, const QString& file) {
  window.tabWidget->setCurrentIndex(page);
  QCoreApplication::processEvents();
  if (window.grab().save(file)) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  QApplication::setStyle(QStringLiteral("fusion"));
  QApplication::setWindowIcon(appIcon());
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QDir().mkpath(out.path());
  QTemporaryDir work(QDir::tempPath() + QStringLiteral("/holvin-XXXXXX"));
  QDir::setCurrent(work.path());

  TabDialog window;
  window.show();
  window.resize(window.sizeHint().expandedTo(QSize(720, 560)));
  QCoreApplication::processEvents();
  bool ok = grab(window, 0, out.filePath("fc.png")) && grab(window, 1, out.filePath("update.png")) &&
            grab(window, 2, out.filePath("about.png"));
  if (!ok) return 1;

  auto* tab = qobject_cast<MainTab*>(window.tabWidget->widget(0));
  window.tabWidget->setCurrentIndex(0);
  tab->settings->selectMmcType(0);
  tab->settings->selectPrgSize(32768);
  tab->settings->selectChrSize(8192);

  // Answer the save dialog with a file in the scratch folder.
  const QString dump = work.filePath(QStringLiteral("demo-dump.nes"));
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      answer.stop();
      dialog->selectFile(dump);
      static_cast<QDialog*>(dialog)->accept();
    }
  });
  answer.start(20);

  int result = -1;
  QEventLoop wait;
  QObject::connect(tab->famicomThread, &FamicomThread::error, &wait, [&](int err) {
    result = err;
    QTimer::singleShot(200, &wait, &QEventLoop::quit);  // let the result reach the page
  });
  QTimer::singleShot(120000, &wait, &QEventLoop::quit);
  tab->dumpButton->click();
  if (tab->cancelButton->isEnabled()) wait.exec();  // the dump has started
  tab->famicomThread->wait();
  QCoreApplication::processEvents();
  ok = grab(window, 0, out.filePath("fc-after-dump.png"));
  if (result != 1) {
    std::fprintf(stderr, "the dump did not succeed (is a reader attached?); see fc-after-dump.png\n");
    return 1;
  }
  return ok ? 0 : 1;
}

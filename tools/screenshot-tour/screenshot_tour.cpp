// Grabs the window's pages into PNG files:
//   holvin_screenshot_tour OUTPUT_DIR [READER_MOUNT_POINT]
// writes fc.png, update.png and about.png, the cartridge page in Chinese and
// Japanese (fc-chinese.png, fc-japanese.png), then dumps the cartridge in the
// reader (the demo cartridge: mapper 0, PRG 32 K, CHR 8 K) and writes
// fc-after-dump.png. Exits with 1 when the dump does not succeed. Given a
// mount point, the window talks to that reader only, whatever else is
// mounted on the machine.

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <cstdio>

#include "device/drive_access.h"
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

// The cartridge page of a window shown under the given catalogue.
bool grabTranslated(const QString& catalogue, const QString& file) {
  QTranslator translator;
  if (!translator.load(QStringLiteral(HOLVIN_TRANSLATIONS_DIR "/") + catalogue)) {
    std::fprintf(stderr, "cannot load %s\n", qPrintable(catalogue));
    return false;
  }
  QCoreApplication::installTranslator(&translator);
  bool ok = false;
  {
    TabDialog window;
    window.show();
    window.resize(window.sizeHint().expandedTo(QSize(720, 560)));
    QCoreApplication::processEvents();
    ok = grab(window, 0, file);
  }
  QCoreApplication::removeTranslator(&translator);
  return ok;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR [READER_MOUNT_POINT]\n", argv[0]);
    return 2;
  }
  if (argc == 3) {
    const std::string reader = argv[2];
    setDriveRootSource([reader] { return std::vector<std::string>{reader}; });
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
            grab(window, 2, out.filePath("about.png")) &&
            grabTranslated(QStringLiteral("hv3_chs.qm"), out.filePath("fc-chinese.png")) &&
            grabTranslated(QStringLiteral("hv3_jpn.qm"), out.filePath("fc-japanese.png"));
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

// The firmware page, the About page, the main window with its translation
// choice, the guard that keeps the two pages off the reader at the same
// time, and what becomes of a worker whose page goes away.

#include <QBoxLayout>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>
#include <chrono>
#include <memory>
#include <thread>

#include "firmware/update_thread.h"
#include "operations/famicom_thread.h"
#include "mapper_scripts.h"
#include "page_probe.h"
#include "tests/support/reader_roots.h"
#include "ui/about_texts.h"
#include "ui/app_icon.h"
#include "ui/device_activity.h"
#include "ui/firmware_update_tab.h"
#include "ui/main_tab.h"
#include "ui/tab_about.h"
#include "ui/tab_dialog.h"
#include "ui/translation_choice.h"
#include "ui/worker_retirement.h"

#ifndef HOLVIN_TRANSLATIONS_DIR
#error "the tests need the folder of the compiled catalogues"
#endif

namespace {

// A window title that ends with an untranslated build date in the
// compiler's format; the date is captured.
const QRegularExpression kTitle(QStringLiteral(
    "^.* - ((Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 1-3][0-9] [0-9]{4})$"));

const QString kHint = QStringLiteral("Press \"Update Firmware\" to update firmware.");

bool mainTabOperationsEnabled(MainTab& tab) {
  return tab.infoButton->isEnabled() && tab.dumpButton->isEnabled() &&
         tab.readRamButton->isEnabled() && tab.flashButton->isEnabled() &&
         tab.writeRamButton->isEnabled();
}

bool mainTabOperationsDisabled(MainTab& tab) {
  return !tab.infoButton->isEnabled() && !tab.dumpButton->isEnabled() &&
         !tab.readRamButton->isEnabled() && !tab.flashButton->isEnabled() &&
         !tab.writeRamButton->isEnabled();
}

void touch(const QString& path) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
}

// A thread that runs until it is let go.
class HeldThread : public QThread {
 public:
  QSemaphore gate;
  void run() override { gate.acquire(); }
};

}  // namespace

class PagesTest : public QObject {
  Q_OBJECT

  // The workers started here find no reader, whatever is attached.
  test_support::ReaderRoots noReader_;

 private slots:
  void initTestCase() {
    MapperScripts::clear();
    refuseFileDialogs();
  }

  void firmwarePageAfterConstruction() {
    FirmwareUpdateTab page;
    QCOMPARE(consoleLines(page.console), QStringList{kHint});
    QVERIFY(page.updateButton->isEnabled());
    QCOMPARE(page.updateButton->text(), QStringLiteral("Update Firmware"));
    QCOMPARE(page.progressBar->maximum(), 1);
    QCOMPARE(page.progressBar->value(), 0);
    QCOMPARE(page.updateThread->parent(), nullptr);
    QCOMPARE(page.mainLayout->itemAt(0)->layout(), page.buttonRow);
    QCOMPARE(page.mainLayout->itemAt(1)->layout(), page.consoleRow);
    QCOMPARE(page.mainLayout->itemAt(2)->layout(), page.progressRow);
  }

  void firmwarePrintError_data() {
    QTest::addColumn<int>("err");
    QTest::addColumn<QStringList>("added");
    QTest::newRow("failure") << 0 << QStringList{">Operation failure.", kRule};
    QTest::newRow("success") << 1 << QStringList{">Success!", kRule};
    QTest::newRow("other value") << 5 << QStringList{kRule};
  }
  void firmwarePrintError() {
    QFETCH(int, err);
    QFETCH(QStringList, added);
    FirmwareUpdateTab page;
    page.setEnabledButtons(false);
    page.setProgress(1, 1);
    QCOMPARE(page.progressBar->value(), 1);
    page.print_error(err);
    QCOMPARE(consoleLines(page.console), QStringList{kHint} + added);
    QCOMPARE(page.progressBar->maximum(), 1);
    QCOMPARE(page.progressBar->value(), 0);
    QVERIFY(page.updateButton->isEnabled());
  }

  // The click disables the button at once and the start line stands above
  // the worker's lines; the final result brings the button back.
  void updateRun() {
    FirmwareUpdateTab page;
    QSignalSpy results(page.updateThread, &UpdateThread::error);
    QTest::mouseClick(page.updateButton, Qt::LeftButton);
    QVERIFY(!page.updateButton->isEnabled());
    QCOMPARE(consoleLines(page.console),
             (QStringList{kHint, "Starting update firmware , pelase wait..."}));
    QTRY_COMPARE_WITH_TIMEOUT(results.count(), 1, 60000);
    QTRY_VERIFY(page.updateButton->isEnabled());
    QVERIFY(page.updateThread->wait(10000));
    QCOMPARE(consoleLines(page.console).last(), kRule);
  }

  void aboutPage() {
    TabAbout page;
    QCOMPARE(page.groupBox->title(), QStringLiteral("Brimsel Cartridge Driver/Dumper"));
    QList<QLabel*> labels;
    for (int i = 0; i < page.groupLayout->count(); ++i)
      labels << qobject_cast<QLabel*>(page.groupLayout->itemAt(i)->widget());
    QCOMPARE(labels.size(), 6);
    for (QLabel* label : labels) QCOMPARE(label->parentWidget(), page.groupBox);
    QCOMPARE(labels[0]->text(), QStringLiteral(HOLVIN_ABOUT_SCRIPT_ENGINE_CREDIT "\n\n" HOLVIN_ABOUT_TOOLKIT_CREDIT));
    QVERIFY(labels[0]->text().startsWith(QStringLiteral("* Squirrel 3.1")));
    QVERIFY(labels[0]->text().contains(QStringLiteral("\n\n* Qt ")));
    QCOMPARE(labels[1]->text(), QStringLiteral(HOLVIN_ABOUT_NAME_LINE));
    QCOMPARE(labels[2]->text(), QString::fromUtf8(HOLVIN_ABOUT_COPYRIGHT));
    // Without a maker's site and address, the README and the guides (see
    // test_installed_files).
    QVERIFY(labels[3]->text().startsWith(QStringLiteral("Read me: <a href=\"file://")));
    QVERIFY(labels[4]->text().startsWith(QStringLiteral("Guides: <a href=\"file://")));
    QVERIFY(labels[3]->openExternalLinks());
    QVERIFY(labels[4]->openExternalLinks());
    QVERIFY(labels[5]->text().startsWith(QStringLiteral("This program and device, called set, enables to:\n")));
    QVERIFY(labels[5]->text().endsWith(QStringLiteral("on console \n  (rewritable cartridge required).\n")));
  }

  void mainWindow() {
    TabDialog window;
    // "Holvin 3.0 build - " and the compiler's build date, e.g. "Mar  8 2019".
    QVERIFY2(kTitle.match(window.windowTitle()).hasMatch(), qPrintable(window.windowTitle()));
    QVERIFY(window.windowTitle().startsWith(QStringLiteral("Holvin 3.0 build - ")));
    QCOMPARE(window.tabWidget->count(), 3);
    QCOMPARE(window.tabWidget->tabText(0), QStringLiteral("FC"));
    QCOMPARE(window.tabWidget->tabText(1), QStringLiteral("Update"));
    QCOMPARE(window.tabWidget->tabText(2), QStringLiteral("About"));
    QVERIFY(qobject_cast<MainTab*>(window.tabWidget->widget(0)));
    QVERIFY(qobject_cast<FirmwareUpdateTab*>(window.tabWidget->widget(1)));
    QVERIFY(qobject_cast<TabAbout*>(window.tabWidget->widget(2)));
    QCOMPARE(window.tabWidget->currentIndex(), 0);
  }

  // Escape rejects the dialog, which closes the last window and so ends the
  // event loop with status 0, as closing the window does.
  void escapeEndsTheEventLoop() {
    TabDialog window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTimer::singleShot(0, &window, [&window] { QTest::keyClick(&window, Qt::Key_Escape); });
    QTimer notEnded;  // fails the test instead of hanging when the loop keeps running
    notEnded.setSingleShot(true);
    connect(&notEnded, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    notEnded.start(10000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!window.isVisible());
  }

  // Chinese before Japanese, looked for only in the program's folder.
  void catalogueChoice_data() {
    QTest::addColumn<QStringList>("besideProgram");
    QTest::addColumn<QStringList>("inWorkingDir");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("both") << QStringList{"hv3_chs.qm", "hv3_jpn.qm"} << QStringList{} << "hv3_chs.qm";
    QTest::newRow("Japanese only") << QStringList{"hv3_jpn.qm"} << QStringList{} << "hv3_jpn.qm";
    QTest::newRow("Chinese only") << QStringList{"hv3_chs.qm"} << QStringList{} << "hv3_chs.qm";
    QTest::newRow("none") << QStringList{} << QStringList{} << "";
    QTest::newRow("working dir only") << QStringList{}
                                      << QStringList{"hv3_chs.qm", "hv3_jpn.qm"} << "";
    QTest::newRow("other names") << QStringList{"hv3_chs.ts", "HV3_JPN.QM"} << QStringList{} << "";
  }
  void catalogueChoice() {
    QFETCH(QStringList, besideProgram);
    QFETCH(QStringList, inWorkingDir);
    QFETCH(QString, chosen);
    QTemporaryDir program, working;
    for (const QString& name : besideProgram) touch(program.filePath(name));
    for (const QString& name : inWorkingDir) touch(working.filePath(name));
    const QString before = QDir::currentPath();
    QDir::setCurrent(working.path());
    const QString result = chooseCatalogue(program.path());
    QDir::setCurrent(before);
    QCOMPARE(result, chosen.isEmpty() ? QString() : program.path() + "/" + chosen);
  }

  // The compiled catalogues translate by class context; the build date in
  // the title stays as it is.
  void compiledCatalogues_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("dump");
    QTest::addColumn<QString>("update");
    QTest::addColumn<QString>("settingsTitle");
    QTest::addColumn<QString>("noReader");
    QTest::newRow("Chinese") << "hv3_chs.qm" << "读取" << "升级" << "设置" << "找不到 Holvin 读卡器。";
    QTest::newRow("Japanese") << "hv3_jpn.qm" << "ダンプ" << "アップデート" << "設定"
                              << "Holvin リーダーが見つかりません。";
  }
  void compiledCatalogues() {
    QFETCH(QString, file);
    QFETCH(QString, dump);
    QFETCH(QString, update);
    QFETCH(QString, settingsTitle);
    QFETCH(QString, noReader);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(HOLVIN_TRANSLATIONS_DIR "/") + file));
    QCoreApplication::installTranslator(&translator);
    {
      TabDialog window;
      auto* tab = qobject_cast<MainTab*>(window.tabWidget->widget(0));
      QCOMPARE(tab->dumpButton->text(), dump);
      QCOMPARE(window.tabWidget->tabText(1), update);
      QCOMPARE(tab->findChild<QGroupBox*>()->title(), settingsTitle);
      const QString date = kTitle.match(window.windowTitle()).captured(1);
      QVERIFY2(window.windowTitle().endsWith(QStringLiteral(" - ") + date) && !date.isEmpty(),
               qPrintable(window.windowTitle()));
      QVERIFY(!window.windowTitle().startsWith(QStringLiteral("Holvin 3.0 build")));
      // Path pieces and the separator are the same in every language.
      QVERIFY(tab->scriptPath().endsWith(QStringLiteral("/mapper/0.nut")));
      // The worker's texts are looked up under its own class name.
      QCOMPARE(QCoreApplication::translate("FamicomThread", "Can not found Holvin."), noReader);
      QVERIFY(QCoreApplication::translate("UpdateThread", "updating...") != QStringLiteral("updating..."));
    }
    QCoreApplication::removeTranslator(&translator);
  }

  // While an update holds the reader the cartridge page's operation buttons
  // rest, and while a cartridge operation runs the update button rests;
  // each comes back with the other's final result.
  void pagesNeverShareTheReader() {
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    MainTab cartridge;
    FirmwareUpdateTab firmware;

    QSignalSpy updateResults(firmware.updateThread, &UpdateThread::error);
    firmware.push_update();
    QCOMPARE(DeviceActivity::instance()->user(), DeviceActivity::FirmwarePage);
    QVERIFY(mainTabOperationsDisabled(cartridge));
    QVERIFY(!cartridge.cancelButton->isEnabled());
    cartridge.push_info();  // refused, the reader is busy
    QCOMPARE(consoleLines(cartridge.console).mid(1),
             (QStringList{"The reader is busy with a firmware update.", kRule}));
    QTRY_COMPARE_WITH_TIMEOUT(updateResults.count(), 1, 60000);
    QTRY_VERIFY(mainTabOperationsEnabled(cartridge));
    QVERIFY(firmware.updateThread->wait(10000));
    QCOMPARE(DeviceActivity::instance()->user(), DeviceActivity::Nobody);

    MapperScripts scripts;
    scripts.add(0);
    QSignalSpy cartridgeResults(cartridge.famicomThread, &FamicomThread::error);
    FileAnswer answer{work.filePath("dump.nes")};
    cartridge.push_read_rom();
    QCOMPARE(DeviceActivity::instance()->user(), DeviceActivity::CartridgePage);
    QVERIFY(!firmware.updateButton->isEnabled());
    firmware.push_update();  // refused as well
    QCOMPARE(consoleLines(firmware.console).mid(consoleLines(firmware.console).size() - 2),
             (QStringList{"The reader is busy with a cartridge operation.", kRule}));
    QTRY_COMPARE_WITH_TIMEOUT(cartridgeResults.count(), 1, 60000);
    QTRY_VERIFY(firmware.updateButton->isEnabled());
    QVERIFY(cartridge.famicomThread->wait(10000));
  }

  // The icon comes in every size the program carries, each drawn (not
  // scaled from another size) and not empty.
  void iconSizes() {
    const QIcon icon = appIcon();
    QList<int> sizes;
    for (const QSize& size : icon.availableSizes()) sizes << size.width();
    QCOMPARE(sizes, (QList<int>{16, 32, 48, 64, 96, 128, 256}));
    for (int size : kAppIconSizes) {
      const QImage image = drawAppIcon(size);
      QCOMPARE(image.size(), QSize(size, size));
      QVERIFY(qAlpha(image.pixel(0, 0)) == 0);                // transparent corner
      QVERIFY(qAlpha(image.pixel(size / 2, size / 2)) == 255);  // opaque cartridge
    }
  }

  // A worker is never destroyed while its thread runs: it is kept until the
  // thread has ended and cleaned up then.
  void retiredWorkerOutlivesItsThread() {
    auto* held = new HeldThread;
    QPointer<QThread> watch(held);
    held->start();
    retireWorker(held);
    QVERIFY(watch);
    QVERIFY(!settleRetiredWorkers(50));
    QVERIFY(watch);
    held->gate.release();
    QTRY_VERIFY(!watch);  // deleted once finished
    QVERIFY(settleRetiredWorkers(0));

    auto* idle = new HeldThread;
    QPointer<QThread> idleWatch(idle);
    retireWorker(idle);
    QVERIFY(!idleWatch);
  }

  void settleWaitsForRunningWorkers() {
    auto* held = new HeldThread;
    QPointer<QThread> watch(held);
    held->start();
    retireWorker(held);
    std::thread letGo([held] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      held->gate.release();
    });
    QVERIFY(settleRetiredWorkers(10000));
    letGo.join();
    QVERIFY(!watch);
  }
};

QTEST_MAIN(PagesTest)
#include "test_pages.moc"

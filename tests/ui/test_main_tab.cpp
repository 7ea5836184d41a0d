// The cartridge page: its state after construction, the result and progress
// slots, and the four request buttons up to the start of the worker.

#include <QBoxLayout>
#include <QCheckBox>
#include <QScrollBar>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QComboBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

#include <memory>

#include "mapper_scripts.h"
#include "operations/famicom_thread.h"
#include "page_probe.h"
#include "tests/support/reader_roots.h"
#include "ui/main_tab.h"
#include "ui/settings.h"

namespace {

QList<QPushButton*> operationButtons(MainTab& tab) {
  return {tab.infoButton, tab.dumpButton, tab.readRamButton, tab.flashButton, tab.writeRamButton};
}

bool idle(MainTab& tab) {
  for (QPushButton* button : operationButtons(tab))
    if (!button->isEnabled()) return false;
  return !tab.cancelButton->isEnabled();
}

bool running(MainTab& tab) {
  for (QPushButton* button : operationButtons(tab))
    if (button->isEnabled()) return false;
  return tab.cancelButton->isEnabled();
}

// Lets the worker's run finish and its final result reach the page.
void finishRun(MainTab& tab) {
  QVERIFY(tab.famicomThread->wait(20000));
  QTRY_VERIFY_WITH_TIMEOUT(idle(tab), 5000);
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

const QString kStarted = QStringLiteral("Brimsel Driver Series for FC/NES 3.0 started.");

}  // namespace

class MainTabTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    MapperScripts::clear();
    refuseFileDialogs();
  }
  void init() {
    QVERIFY(work_.isValid());
    QDir::setCurrent(work_.path());
    tab_ = std::make_unique<MainTab>();
  }
  void cleanup() {
    if (tab_ && tab_->famicomThread->isRunning()) finishRun(*tab_);
    tab_.reset();
  }

  void stateAfterConstruction() {
    QCOMPARE(consoleLines(tab_->console), QStringList{kStarted});
    QCOMPARE(tab_->progressBar->minimum(), 0);
    QCOMPARE(tab_->progressBar->maximum(), 1);
    QCOMPARE(tab_->progressBar->value(), 0);
    QVERIFY(idle(*tab_));
    QCOMPARE(tab_->infoButton->toolTip(), QStringLiteral("Show cartridge information!"));
    QCOMPARE(tab_->dumpButton->toolTip(), QStringLiteral("Dump ROM from cartridge!"));
    QCOMPARE(tab_->readRamButton->toolTip(), QStringLiteral("Read SRAM from cartridge!"));
    QCOMPARE(tab_->flashButton->toolTip(), QStringLiteral("Flash ROM to a writeable cartridge!"));
    QCOMPARE(tab_->writeRamButton->toolTip(), QStringLiteral("Write SRAM to cartridge!"));
    QVERIFY(tab_->cancelButton->toolTip().isEmpty());
    QCOMPARE(tab_->famicomThread->parent(), nullptr);
    QVERIFY(tab_->famicomThread->filePath.isEmpty());
    QVERIFY(tab_->famicomThread->scriptPath.isEmpty());
  }

  void layoutOrder() {
    QStringList column;
    for (int i = 0; i < tab_->buttonColumn->count(); ++i)
      column << qobject_cast<QPushButton*>(tab_->buttonColumn->itemAt(i)->widget())->text();
    QCOMPARE(column, (QStringList{"Info", "Dump", "Read RAM", "FLASH", "Write RAM"}));
    QCOMPARE(tab_->topRow->itemAt(0)->widget(), tab_->settings);
    QCOMPARE(tab_->progressRow->itemAt(0)->widget(), tab_->progressBar);
    QCOMPARE(tab_->progressRow->itemAt(1)->widget(), tab_->cancelButton);
    QCOMPARE(tab_->mainLayout->itemAt(0)->layout(), tab_->topRow);
    QCOMPARE(tab_->mainLayout->itemAt(1)->layout(), tab_->consoleRow);
    QCOMPARE(tab_->mainLayout->itemAt(2)->layout(), tab_->progressRow);
  }

  void printError_data() {
    QTest::addColumn<int>("err");
    QTest::addColumn<QStringList>("added");
    QTest::newRow("failure") << 0 << QStringList{">Operation failure.", kRule};
    QTest::newRow("success") << 1 << QStringList{">Success!", kRule};
    QTest::newRow("other value") << 5 << QStringList{kRule};
  }
  void printError() {
    QFETCH(int, err);
    QFETCH(QStringList, added);
    tab_->setEnabledButtons(false);
    tab_->setProgress(1, 1);
    tab_->print_error(err);
    QCOMPARE(consoleLines(tab_->console), QStringList{kStarted} + added);
    QCOMPARE(tab_->progressBar->maximum(), 1);
    QCOMPARE(tab_->progressBar->value(), 0);
    QVERIFY(idle(*tab_));
  }

  void setProgressShowsShare() {
    tab_->setProgress(50, 200);
    QCOMPARE(tab_->progressBar->minimum(), 0);
    QCOMPARE(tab_->progressBar->maximum(), 200);
    QCOMPARE(tab_->progressBar->value(), 50);
    tab_->setProgress(0, 1);
    QCOMPARE(tab_->progressBar->maximum(), 1);
    QCOMPARE(tab_->progressBar->value(), 0);
  }

  void setEnabledButtonsFlipsCancel() {
    tab_->setEnabledButtons(false);
    QVERIFY(running(*tab_));
    tab_->setEnabledButtons(true);
    QVERIFY(idle(*tab_));
  }

  void consoleLooks() {
    QCOMPARE(tab_->console->minimumWidth(), 400);
    QVERIFY(tab_->console->isReadOnly());
    QCOMPARE(tab_->console->palette().color(QPalette::Active, QPalette::Base), QColor(112, 146, 190));
    QCOMPARE(tab_->console->palette().color(QPalette::Inactive, QPalette::Base), QColor(112, 146, 190));
    QCOMPARE(tab_->console->font().family(), QStringLiteral("Courier"));
    QCOMPARE(tab_->console->font().pointSize(), 9);
  }

  void consoleKeepsUserScrollPosition() {
    for (int i = 0; i < 200; ++i) tab_->info(QStringLiteral("line %1").arg(i));
    tab_->resize(600, 400);
    tab_->show();
    QVERIFY(QTest::qWaitForWindowExposed(tab_.get()));
    QScrollBar* bar = tab_->console->verticalScrollBar();
    bar->setValue(bar->maximum());
    tab_->info(QStringLiteral("at the end"));
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), bar->maximum());
    bar->setValue(0);
    tab_->info(QStringLiteral("more"));
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), 0);
  }

  // A missing script is reported with its path and a rule; so is a pipe or
  // a folder in its place, which is never read (a pipe would block the run,
  // a device never end). No dialog opens and nothing starts, for every
  // request button.
  void missingScript_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("place");
    const char* buttons[] = {"Dump", "Read RAM", "Write RAM", "FLASH with a foreign file"};
    for (int button = 0; button < 4; ++button) {
      for (const char* place : {"missing", "a pipe", "a folder"})
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(buttons[button], place))) << button << place;
    }
  }
  void missingScript() {
    QFETCH(int, button);
    QFETCH(QString, place);
    const QString script = MapperScripts::path(4);
    QDir().mkpath(QFileInfo(script).absolutePath());
    struct Gone {
      QString path;
      ~Gone() {
        QFile::remove(path);
        QDir().rmdir(path);
      }
    } gone{script};
    if (place == "a pipe") QCOMPARE(mkfifo(QFile::encodeName(script).constData(), 0600), 0);
    if (place == "a folder") QVERIFY(QDir().mkpath(script));
    tab_->settings->selectMmcType(4);
    tab_->settings->ramSize = 8192;
    // FLASH asks for its file before it looks for the script.
    if (button == 3) writeFile(work_.filePath("foreign.nes"), QByteArray("not an image at all"));
    FileAnswer answer{button == 3 ? work_.filePath("foreign.nes") : QString()};
    QPushButton* buttons[] = {tab_->dumpButton, tab_->readRamButton, tab_->writeRamButton,
                              tab_->flashButton};
    QTest::mouseClick(buttons[button], Qt::LeftButton);
    const QStringList said =
        place == "missing"
            ? QStringList{"Not exists script file :", script}
            : QStringList{QStringLiteral("The mapper script %1 is not a file but a folder, a device or a pipe: no "
                                         "script can be read from it.")
                              .arg(QDir::toNativeSeparators(script))};
    QCOMPARE(consoleLines(tab_->console), QStringList{kStarted} + said + QStringList{kRule});
    QCOMPARE(answer.asked().size(), button == 3 ? 1 : 0);
    QVERIFY(!tab_->famicomThread->isRunning());
    QVERIFY(idle(*tab_));
  }

  // The RAM operations refuse RAM size "NONE", but only after the script
  // check has passed; the RAM size never stops a Dump.
  void ramSizeCheckedAfterScript() {
    FileAnswer refuse{QString()};
    tab_->push_read_ram();
    QCOMPARE(consoleLines(tab_->console).mid(1, 1), QStringList{"Not exists script file :"});

    MapperScripts scripts;
    scripts.add(0);
    tab_->push_read_ram();
    tab_->push_write_ram();
    QCOMPARE(consoleLines(tab_->console).mid(4),
             (QStringList{"Please set ram size.", kRule, "Please set ram size.", kRule}));
    QVERIFY(refuse.asked().isEmpty());
    QVERIFY(idle(*tab_));
  }

  // Each request asks for its file with its own caption and filter, from the
  // current directory, with the page as the dialog's parent; cancelling
  // leaves no trace and starts nothing.
  void cancelledDialog_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("kind");
    QTest::newRow("Dump") << 0 << "Read ROM to..." << "FC/NES Rom (*.nes)" << int(FileRequest::SaveFile);
    QTest::newRow("Read RAM") << 1 << "Read SRAM to..." << "FC/NES Save (*.sav)" << int(FileRequest::SaveFile);
    QTest::newRow("FLASH") << 2 << "Get ROM File." << "FC/NES ROM Files (*.nes)" << int(FileRequest::OpenFile);
    QTest::newRow("Write RAM") << 3 << "Get Save File." << "FC/NES Save Files (*.sav)"
                               << int(FileRequest::OpenFile);
  }
  void cancelledDialog() {
    QFETCH(int, button);
    QFETCH(QString, caption);
    QFETCH(QString, filter);
    QFETCH(int, kind);
    MapperScripts scripts;
    scripts.add(0);
    tab_->settings->ramSize = 32768;
    FileAnswer cancel{QString()};
    QPushButton* buttons[] = {tab_->dumpButton, tab_->readRamButton, tab_->flashButton,
                              tab_->writeRamButton};
    QTest::mouseClick(buttons[button], Qt::LeftButton);
    QCOMPARE(cancel.asked().size(), 1);
    const FileRequest& asked = cancel.asked().first();
    QCOMPARE(int(asked.kind), kind);
    QCOMPARE(asked.parent, tab_.get());
    QCOMPARE(asked.caption, caption);
    QCOMPARE(asked.filter, filter);
    QCOMPARE(asked.directory, QStringLiteral("."));
    QCOMPARE(consoleLines(tab_->console), QStringList{kStarted});
    QVERIFY(!tab_->famicomThread->isRunning());
    QVERIFY(idle(*tab_));
  }

  // A file chosen on a reader's drive (a folder holding its three files) is
  // refused before the worker starts: the program writes nothing there.
  void outputOnTheReadersDrive_data() {
    QTest::addColumn<int>("button");
    QTest::newRow("Dump") << 0;
    QTest::newRow("Read RAM") << 1;
  }
  void outputOnTheReadersDrive() {
    QFETCH(int, button);
    MapperScripts scripts;
    scripts.add(0);
    tab_->settings->ramSize = 8192;
    QDir(work_.path()).mkdir("drive");
    for (const char* name : {"CMD.CMD", "B-DRIVER.DMP", "DUMP.ROM"}) writeFile(work_.filePath(QString("drive/") + name), {});
    const QString chosen = work_.filePath("drive/game.bin");
    FileAnswer answer{chosen};
    QPushButton* buttons[] = {tab_->dumpButton, tab_->readRamButton};
    QTest::mouseClick(buttons[button], Qt::LeftButton);
    QCOMPARE(consoleLines(tab_->console).mid(0, 2),
             (QStringList{kStarted, "Cannot write " + QDir::toNativeSeparators(chosen) +
                                        ": its folder is a reader's drive, which takes no files of its own. Choose "
                                        "another folder."}));
    QVERIFY(!tab_->famicomThread->isRunning());
    QVERIFY(idle(*tab_));
    QCOMPARE(QDir(work_.filePath("drive")).entryList(QDir::Files).size(), 3);
  }

  // A file the save could not make is refused before the cartridge is read
  // (the dump used to be read and then lost at the save): a link into a
  // folder that is not there, a FIFO the save must not replace, a folder
  // that takes no new file.
  void outputTheSaveCannotMake_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("reason");
    QTest::newRow("Dump, link into a missing folder") << 0 << "nowhere.nes" << "No such file or directory";
    QTest::newRow("Read RAM, link into a missing folder") << 1 << "nowhere.sav" << "No such file or directory";
    QTest::newRow("Dump, FIFO") << 0 << "pipe" << "it is a device, a pipe or a socket, not a file";
    QTest::newRow("Dump, /proc") << 0 << "/proc/game.nes" << "No such file or directory";
  }
  void outputTheSaveCannotMake() {
    QFETCH(int, button);
    QFETCH(QString, chosen);
    QFETCH(QString, reason);
    MapperScripts scripts;
    scripts.add(0);
    tab_->settings->ramSize = 8192;
    QTemporaryDir here;
    QVERIFY(QFile::link(here.filePath("missing/game.nes"), here.filePath("nowhere.nes")));
    QVERIFY(QFile::link(here.filePath("missing/game.sav"), here.filePath("nowhere.sav")));
    QCOMPARE(mkfifo(QFile::encodeName(here.filePath("pipe")).constData(), 0644), 0);
    const QString path = QDir(here.path()).absoluteFilePath(chosen);
    FileAnswer answer{path};
    QPushButton* buttons[] = {tab_->dumpButton, tab_->readRamButton};
    QTest::mouseClick(buttons[button], Qt::LeftButton);
    QCOMPARE(consoleLines(tab_->console).mid(0, 2),
             (QStringList{kStarted, "Cannot write " + QDir::toNativeSeparators(path) + ": " + reason +
                                        ". Nothing was read; choose another name or folder."}));
    QVERIFY(!tab_->famicomThread->isRunning());
    QVERIFY(idle(*tab_));
    QCOMPARE(QDir(here.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"nowhere.nes", "nowhere.sav", "pipe"}));
  }

  // An accepted dialog fills every request field from the panel, locks the
  // buttons and writes the start line as the first line of the operation.
  void requestFields_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("ramSize");
    QTest::addColumn<QString>("startText");
    QTest::newRow("Dump") << 0 << int(DumpRom) << "out.nes" << 0 << "Reading data from ROM to file:";
    QTest::newRow("Read RAM") << 1 << int(ReadRam) << "out.sav" << 16384 << "Reading save to file:";
    QTest::newRow("Write RAM") << 2 << int(WriteRam) << "in.sav" << 16384
                               << "Writing save to cartridge from file:";
    QTest::newRow("FLASH") << 3 << int(FlashRom) << "foreign.nes" << 0
                           << "Writing rom to cartridge from file:";
  }
  void requestFields() {
    QFETCH(int, button);
    QFETCH(int, operation);
    QFETCH(QString, file);
    QFETCH(int, ramSize);
    QFETCH(QString, startText);
    MapperScripts scripts;
    scripts.add(7);
    Settings* panel = tab_->settings;
    panel->selectMmcType(7);
    panel->selectPrgSize(262144);
    panel->selectChrSize(0);
    panel->ramSize = 16384;
    panel->setMirror(4);
    panel->adapterCheck->setChecked(true);
    writeFile(work_.filePath("in.sav"), QByteArray(16384, '\x5a'));
    writeFile(work_.filePath("foreign.nes"), QByteArray(64, '\x01'));
    const QString path = QDir(work_.path()).absoluteFilePath(file);

    FileAnswer answer{path};
    QPushButton* buttons[] = {tab_->dumpButton, tab_->readRamButton, tab_->writeRamButton,
                              tab_->flashButton};
    QTest::mouseClick(buttons[button], Qt::LeftButton);

    FamicomThread* worker = tab_->famicomThread;
    QCOMPARE(worker->scriptPath, MapperScripts::path(7));
    QCOMPARE(worker->filePath, path);
    QCOMPARE(worker->operation, operation);
    QCOMPARE(worker->mapperNumber, 7);
    QCOMPARE(worker->prgSize, 262144);
    QCOMPARE(worker->chrSize, 0);
    QCOMPARE(worker->mirroring, 4);
    QCOMPARE(worker->oldAdapter, true);
    QCOMPARE(worker->ramSize, ramSize);
    // Until the worker's result has been processed the page is running, and
    // the start line stands above everything the worker says.
    QVERIFY(running(*tab_));
    QCOMPARE(consoleLines(tab_->console), (QStringList{kStarted, startText, path}));
    finishRun(*tab_);
    const QStringList lines = consoleLines(tab_->console);
    QCOMPARE(lines.mid(0, 3), (QStringList{kStarted, startText, path}));
    QCOMPARE(lines.last(), kRule);
  }

  // FLASH takes the mapper from the file's header (bytes 6 and 7) before it
  // looks for the script; a header without a script still shows its mapper.
  void flashHeaderSelectsMapper() {
    QByteArray header("NES\x1a", 4);
    header += QByteArray("\x02\x01\x41\x10", 4) + QByteArray(8, '\0') + QByteArray(32768, '\0');
    writeFile(work_.filePath("mapper20.nes"), header);
    FileAnswer answer{work_.filePath("mapper20.nes")};
    tab_->push_write_flash();
    QCOMPARE(tab_->settings->mapperNumber, 20);
    QCOMPARE(tab_->settings->mmcList->currentText(), QStringLiteral("20"));
    QCOMPARE(consoleLines(tab_->console),
             (QStringList{kStarted, "Not exists script file :", MapperScripts::path(20), kRule}));

    MapperScripts scripts;
    scripts.add(20);
    tab_->settings->selectMmcType(0);
    FileAnswer again{work_.filePath("mapper20.nes")};
    tab_->push_write_flash();
    QCOMPARE(tab_->famicomThread->mapperNumber, 20);
    QCOMPARE(tab_->famicomThread->scriptPath, MapperScripts::path(20));
    QCOMPARE(tab_->famicomThread->ramSize, 0);
  }

  void flashForeignFileKeepsMapper_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("no signature") << QByteArray("NEX\x1a\x02\x01\x41\x10", 8) + QByteArray(16, '\0');
    QTest::newRow("seven bytes") << QByteArray("NES\x1a\x02\x01\x41", 7);
    QTest::newRow("empty") << QByteArray();
  }
  void flashForeignFileKeepsMapper() {
    QFETCH(QByteArray, content);
    MapperScripts scripts;
    scripts.add(3);
    tab_->settings->selectMmcType(3);
    writeFile(work_.filePath("other.nes"), content);
    FileAnswer answer{work_.filePath("other.nes")};
    tab_->push_write_flash();
    QCOMPARE(tab_->settings->mapperNumber, 3);
    QCOMPARE(tab_->famicomThread->mapperNumber, 3);
    QCOMPARE(tab_->famicomThread->scriptPath, MapperScripts::path(3));
  }

  // A request made right after a run's result waits for the old thread, so
  // the new run really starts and ends with its own result.
  void requestRightAfterResultIsNotLost() {
    MapperScripts scripts;
    scripts.add(0);
    QSignalSpy results(tab_->famicomThread, &FamicomThread::error);
    for (int run = 0; run < 3; ++run) {
      FileAnswer answer{work_.filePath(QStringLiteral("run%1.nes").arg(run))};
      tab_->push_read_rom();
      QTRY_COMPARE_WITH_TIMEOUT(results.count(), run + 1, 20000);
      // The result has arrived; the thread may still be finishing.
      QCoreApplication::processEvents();
    }
    finishRun(*tab_);
    QCOMPARE(consoleLines(tab_->console).count(kRule), 3);
  }

 private:
  // The workers started here find no reader, whatever is attached.
  test_support::ReaderRoots noReader_;
  QTemporaryDir work_;
  std::unique_ptr<MainTab> tab_;
};

QTEST_MAIN(MainTabTest)
#include "test_main_tab.moc"

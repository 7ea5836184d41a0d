// Through the virtual reader: Dump writes the cartridge's image, Info
// identifies a cartridge whose $E000 bank carries a known key, and the
// window is not closed under a run that writes. The worker, the mapper
// scripts and the reader are the real ones.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <vector>
#include <memory>

#include "firmware/update_thread.h"
#include "operations/famicom_thread.h"
#include "page_probe.h"
#include "tests/support/crc32_forge.h"
#include "tests/operations/synthetic_image.h"
#include "tests/support/virtual_reader.h"
#include "ui/close_question.h"
#include "ui/device_activity.h"
#include "ui/firmware_update_tab.h"
#include "ui/main_tab.h"
#include "ui/settings.h"
#include "ui/tab_dialog.h"

using test_support::VirtualReader;

// Takes the outcome of a mount: skips where this machine cannot mount the
// reader, fails when the mount itself went wrong.
#define MOUNTED_OR_SKIP(mounting)                                                           \
  do {                                                                                      \
    const std::string why = (mounting);                                                     \
    if (VirtualReader::refusedHere(why)) QSKIP(("FUSE mounts are refused here: " + why).c_str()); \
    QVERIFY2(why.empty(), why.c_str());                                                     \
  } while (false)

// Mounts the image file in the reader, as above.
#define MOUNT_OR_SKIP(reader, image) MOUNTED_OR_SKIP((reader).mount((image).toStdString()))

namespace {

constexpr uint32_t kRow84Key = 0xD79B6C3D;

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An NROM image (32 KiB PRG, 8 KiB CHR, vertical) whose bank at $E000 has
// the key of "Super Mario Bros. (World)" in the game database.
QByteArray row84Cartridge() {
  QByteArray image("NES\x1a\x02\x01\x01\x00", 8);
  image += QByteArray(8, '\0');
  std::vector<uint8_t> prg(32768);
  for (size_t i = 0; i < prg.size(); ++i) prg[i] = static_cast<uint8_t>((i * 7 + (i >> 8)) & 0xFF);
  test_support::forceCrc32(prg.data() + 24576, 8192, kRow84Key);
  QByteArray chr(8192, '\0');
  for (int i = 0; i < chr.size(); ++i) chr[i] = static_cast<char>((i * 13) & 0xFF);
  return image + QByteArray(reinterpret_cast<const char*>(prg.data()), static_cast<int>(prg.size())) + chr;
}

void copyMapperScripts() {
  const QString to = QCoreApplication::applicationDirPath() + QStringLiteral("/mapper");
  QDir().mkpath(to);
  const QDir from(QStringLiteral(HOLVIN_SOURCE_DIR "/mapper"));
  for (const QString& name : from.entryList({QStringLiteral("*.nut")}, QDir::Files)) {
    QFile::remove(to + "/" + name);
    QFile::copy(from.filePath(name), to + "/" + name);
  }
}

// Takes the window's questions before closing while alive: records each
// one and gives `answer`.
class CloseAnswerGiven {
 public:
  explicit CloseAnswerGiven(CloseAnswer answer) {
    setCloseAsker([this, answer](const CloseQuestion& question) {
      asked_ << question.text;
      return answer;
    });
  }
  ~CloseAnswerGiven() { setCloseAsker({}); }
  CloseAnswerGiven(const CloseAnswerGiven&) = delete;
  CloseAnswerGiven& operator=(const CloseAnswerGiven&) = delete;

  const QStringList& asked() const { return asked_; }

 private:
  QStringList asked_;
};

bool idle(MainTab& tab) {
  return tab.infoButton->isEnabled() && tab.dumpButton->isEnabled() &&
         tab.readRamButton->isEnabled() && tab.flashButton->isEnabled() &&
         tab.writeRamButton->isEnabled() && !tab.cancelButton->isEnabled();
}

}  // namespace

class EndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    const std::string why = VirtualReader::unavailable();
    if (!why.empty()) QSKIP(("the virtual reader cannot be mounted here: " + why).c_str());
    copyMapperScripts();
    refuseFileDialogs();
  }

  void init() {
    QVERIFY(work_.isValid());
    QDir::setCurrent(work_.path());
  }

  // Clicking Dump with the panel set for the demo cartridge writes its image.
  void dumpDemoCartridge() {
    const QString demo = QStringLiteral(HOLVIN_SOURCE_DIR "/sim/demo/demo.nes");
    VirtualReader reader;
    MOUNT_OR_SKIP(reader, demo);

    MainTab tab;
    tab.settings->selectMmcType(0);
    tab.settings->selectPrgSize(32768);
    tab.settings->selectChrSize(8192);
    const QString out = work_.filePath("demo-dump.nes");
    QSignalSpy results(tab.famicomThread, &FamicomThread::error);
    {
      FileAnswer answer{out};
      QTest::mouseClick(tab.dumpButton, Qt::LeftButton);
      QCOMPARE(answer.asked().size(), 1);
    }
    QTRY_COMPARE_WITH_TIMEOUT(results.count(), 1, 120000);
    QTRY_VERIFY(idle(tab));
    QVERIFY(tab.famicomThread->wait(10000));

    const QStringList lines = consoleLines(tab.console);
    QCOMPARE(lines.mid(1, 2), (QStringList{"Reading data from ROM to file:", out}));
    QVERIFY2(lines.contains("Start dump PRG...") && lines.contains("Dump CHR finish."),
             qPrintable(lines.join('\n')));
    QCOMPARE(lines.mid(lines.size() - 2), (QStringList{">Success!", kRule}));
    // The dump check's verdict and checksums stand right before the result.
    QCOMPARE(lines[lines.size() - 4], QStringLiteral("Not in the cartridge list: this dump cannot be verified."));
    QVERIFY2(lines[lines.size() - 3].startsWith("PRG CRC-32: "), qPrintable(lines.join('\n')));

    const QByteArray image = readAll(demo);
    const QByteArray dump = readAll(out);
    QCOMPARE(dump.size(), image.size());
    // The header follows the panel: mapper 0, 2 x 16 KiB, 1 x 8 KiB, and no
    // mirroring bit because no identification has set one.
    QCOMPARE(dump.left(6), image.left(6));
    QCOMPARE(dump.mid(16), image.mid(16));
  }

  // Info identifies the cartridge from its bank at $E000 and fills the
  // panel; the Dump that follows then writes exactly the cartridge's image.
  void infoThenDump() {
    const QString cartridge = work_.filePath("row84.nes");
    {
      QFile file(cartridge);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(row84Cartridge());
    }
    VirtualReader reader;
    MOUNT_OR_SKIP(reader, cartridge);

    MainTab tab;
    QTest::mouseClick(tab.infoButton, Qt::LeftButton);
    QCOMPARE(consoleLines(tab.console).mid(1),
             (QStringList{"Reader in use: " + QString::fromStdString(reader.mountPoint()), "",
                          "--Cartridge information--", "Description: Super Mario Bros. (World)",
                          QString::fromUtf8("Title: スーパーマリオブラザーズ"), "Year: 1985",
                          "Publisher: Nintendo", "PRG Size: 32KB", "CHR Size: 8KB", kRule}));
    QCOMPARE(tab.settings->mmcList->currentText(), QStringLiteral("0"));
    QCOMPARE(tab.settings->prgList->currentText(), QStringLiteral("32 K"));
    QCOMPARE(tab.settings->chrList->currentText(), QStringLiteral("8 K"));
    QCOMPARE(tab.settings->mirroring, 2);

    const QString out = work_.filePath("row84-dump.nes");
    QSignalSpy results(tab.famicomThread, &FamicomThread::error);
    {
      FileAnswer answer{out};
      QTest::mouseClick(tab.dumpButton, Qt::LeftButton);
    }
    QTRY_COMPARE_WITH_TIMEOUT(results.count(), 1, 120000);
    QCOMPARE(results.first().first().toInt(), 1);
    QTRY_VERIFY(idle(tab));
    QVERIFY(tab.famicomThread->wait(10000));
    QCOMPARE(readAll(out), row84Cartridge());
  }

  // Closing the window while a run writes the cartridge or the reader's
  // firmware asks first. The reader pauses before the run's end, so the run
  // is still writing when the window is closed; then the reader goes on.
  // "Close when it has ended" keeps the window until the run is over and
  // then closes it, "Keep the window open" keeps it; either way the write
  // ends whole.
  // Asked to end from outside (a logout, a kill), the window asks nothing
  // and closes when the run has ended.
  void closingDuringAWrite_data() {
    QTest::addColumn<bool>("firmware");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("askedToEnd");
    QTest::newRow("Write RAM, close when it has ended") << false << int(CloseAnswer::CloseWhenEnded) << false;
    QTest::newRow("Write RAM, keep the window open") << false << int(CloseAnswer::KeepOpen) << false;
    QTest::newRow("firmware update, close when it has ended") << true << int(CloseAnswer::CloseWhenEnded) << false;
    QTest::newRow("Write RAM, asked to end") << false << int(CloseAnswer::KeepOpen) << true;
    QTest::newRow("firmware update, asked to end") << true << int(CloseAnswer::KeepOpen) << true;
  }

  void closingDuringAWrite() {
    QFETCH(bool, firmware);
    QFETCH(int, answer);
    QFETCH(bool, askedToEnd);
    const QByteArray oldSave = syntheticSave(8192, 6);
    const QByteArray newSave = syntheticSave(8192, 7);
    const QString newSaveFile = work_.filePath("new.sav");
    {
      QFile file(newSaveFile);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(newSave);
    }
    const QByteArray image = syntheticImage(4, 131072, 131072, false, true, 15);
    const std::vector<std::string> options =
        firmware ? std::vector<std::string>{"--firmware=FW301", "--pause-after=40"}
                 : std::vector<std::string>{"--pause-after=6"};
    VirtualReader reader;
    MOUNTED_OR_SKIP(reader.mountImage(std::vector<uint8_t>(image.begin(), image.end()), options,
                                      std::vector<uint8_t>(oldSave.begin(), oldSave.end())));

    TabDialog window;
    window.show();
    auto* tab = qobject_cast<MainTab*>(window.tabWidget->widget(0));
    auto* update = qobject_cast<FirmwareUpdateTab*>(window.tabWidget->widget(1));
    QVERIFY(tab && update);
    CloseAnswerGiven given(static_cast<CloseAnswer>(answer));
    if (firmware) {
      QTest::mouseClick(update->updateButton, Qt::LeftButton);
    } else {
      tab->settings->selectMmcType(4);
      tab->settings->ramList->setCurrentIndex(4);
      emit tab->settings->ramList->activated(4);  // 8K
      FileAnswer file{newSaveFile};
      QTest::mouseClick(tab->writeRamButton, Qt::LeftButton);
    }
    QVERIFY(DeviceActivity::instance()->writing());

    Console* console = firmware ? update->console : tab->console;
    if (askedToEnd) {
      window.endRequested();
      QCOMPARE(consoleLines(console).last(),
               QStringLiteral("The program was asked to end. It ends when this run has ended; asked again, it ends "
                              "at once."));
      window.close();
      QVERIFY(given.asked().isEmpty());
      QVERIFY(window.isVisible());
    } else {
      window.close();
      QCOMPARE(given.asked().size(), 1);
      QVERIFY2(given.asked().first().startsWith(firmware ? "The reader's firmware is being updated."
                                                         : "The cartridge is being written."),
               qPrintable(given.asked().first()));
      QVERIFY(window.isVisible());
    }
    if (answer == int(CloseAnswer::CloseWhenEnded)) {
      QCOMPARE(consoleLines(console).last(), QStringLiteral("The window closes when this run has ended."));
      window.close();  // asked once
      QCOMPARE(given.asked().size(), 1);
      QVERIFY(window.isVisible());
    }

    ::kill(reader.pid(), SIGUSR1);
    QTRY_COMPARE_WITH_TIMEOUT(DeviceActivity::instance()->user(), DeviceActivity::Nobody, 120000);
    QCOMPARE(window.isVisible(), answer == int(CloseAnswer::KeepOpen) && !askedToEnd);
    const QStringList lines = consoleLines(console);
    QVERIFY2(lines.contains(">Success!"), qPrintable(lines.join('\n')));
    QVERIFY(tab->famicomThread->wait(10000));
    QVERIFY(update->updateThread->wait(10000));
    if (!firmware) {
      QVERIFY(reader.unmount());
      QCOMPARE(readAll(QString::fromStdString(reader.savePath())), newSave);
    }
  }

  // A run that only reads the cartridge is no reason to keep the window:
  // it closes at once, without a question, closed or asked to end.
  void closingDuringADumpAsksNothing_data() {
    QTest::addColumn<bool>("askedToEnd");
    QTest::newRow("closed") << false;
    QTest::newRow("asked to end") << true;
  }
  void closingDuringADumpAsksNothing() {
    QFETCH(bool, askedToEnd);
    const QString demo = QStringLiteral(HOLVIN_SOURCE_DIR "/sim/demo/demo.nes");
    VirtualReader reader;
    MOUNTED_OR_SKIP(reader.mount(demo.toStdString(), {"--pause-after=4"}));

    auto window = std::make_unique<TabDialog>();
    window->show();
    auto* tab = qobject_cast<MainTab*>(window->tabWidget->widget(0));
    QVERIFY(tab);
    tab->settings->selectPrgSize(32768);
    tab->settings->selectChrSize(8192);
    CloseAnswerGiven given(CloseAnswer::KeepOpen);
    {
      FileAnswer file{work_.filePath("closed.nes")};
      QTest::mouseClick(tab->dumpButton, Qt::LeftButton);
    }
    QCOMPARE(DeviceActivity::instance()->user(), DeviceActivity::CartridgePage);
    if (askedToEnd) window->endRequested();
    else window->close();
    QVERIFY(given.asked().isEmpty());
    QVERIFY(!window->isVisible());

    QPointer<QThread> worker(tab->famicomThread);
    window.reset();
    ::kill(reader.pid(), SIGUSR1);
    QTRY_VERIFY_WITH_TIMEOUT(!worker, 120000);  // deleted after its thread ended
  }

  // Closing the page while its worker runs leaves the worker alive until
  // its thread ends.
  void pageClosedDuringDump() {
    const QString demo = QStringLiteral(HOLVIN_SOURCE_DIR "/sim/demo/demo.nes");
    VirtualReader reader;
    MOUNT_OR_SKIP(reader, demo);

    auto tab = std::make_unique<MainTab>();
    tab->settings->selectPrgSize(32768);
    tab->settings->selectChrSize(8192);
    FileAnswer answer{work_.filePath("closed.nes")};
    tab->push_read_rom();
    QPointer<QThread> worker(tab->famicomThread);
    const bool wasRunning = worker && worker->isRunning();
    tab.reset();
    if (wasRunning) {
      QTRY_VERIFY_WITH_TIMEOUT(!worker, 120000);  // deleted after its thread ended
    } else {
      QVERIFY(!worker);
    }
  }

 private:
  QTemporaryDir work_;
};

QTEST_MAIN(EndToEndTest)
#include "test_end_to_end.moc"

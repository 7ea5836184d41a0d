// End to end: the updater against holvin-sim mounted with FUSE, through the
// device link's real Linux drive layer, as the program runs it. Skipped, with
// the reason, where FUSE cannot be used.

#include <QRegularExpression>
#include <QtTest>

#include "firmware/update_thread.h"
#include "tests/firmware/reader_version.h"
#include "tests/support/virtual_reader.h"

namespace {

QString readText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

class MountedUpdateTest : public QObject {
  Q_OBJECT

 private:
  test_support::VirtualReader reader_;
  QString logPath_;

  // The worker's log lines and its final error.
  QPair<QStringList, int> runUpdate() {
    UpdateThread worker;
    QStringList logs;
    int err = -1;
    connect(&worker, &UpdateThread::log, [&](const QString& text) { logs << text; });
    connect(&worker, &UpdateThread::error, [&](int e) { err = e; });
    worker.start();
    worker.wait();
    return {logs, err};
  }

 private slots:
  void initTestCase() {
    const std::string why = test_support::VirtualReader::unavailable();
    if (!why.empty()) QSKIP(("FUSE unavailable, virtual reader not mounted: " + why).c_str());
    logPath_ = QString::fromStdString(reader_.path("commands.log"));
    const std::string failed =
        reader_.mount(HOLVIN_DEMO_CART, {"--log=" + logPath_.toStdString(), "--firmware=FW301"});
    if (test_support::VirtualReader::refusedHere(failed))
      QSKIP(("FUSE unavailable, this machine refuses the mount: " + failed).c_str());
    QVERIFY2(failed.empty(), failed.c_str());
  }

  void fw301ReaderIsUpdatedThroughTheDrive() {
    QCOMPARE(readerFirmwareVersion(), QString("NES_PCB02_FW301"));
    const auto [logs, err] = runUpdate();
    QCOMPARE(logs, (QStringList{"Reader in use: " + QString::fromStdString(reader_.mountPoint()), "Current version is: NES_PCB02_FW301", "updating...",
                             "Update firmware successful."}));
    QCOMPARE(err, 1);
    QCOMPARE(readerFirmwareVersion(), QString("NES_PCB02_FW302"));

    const QString commands = readText(logPath_);
    QVERIFY2(commands.contains("BlockErase $08004000"), qPrintable(commands));
    QVERIFY2(!commands.contains("REJECTED"), qPrintable(commands));
  }

  void updatedReaderIsThenLeftAlone() {
    // Sector lines begin with '#'; the log also records reads.
    const auto sectors = [this] {
      return readText(logPath_).count(QRegularExpression("^#", QRegularExpression::MultilineOption));
    };
    const int logged = sectors();
    const auto [logs, err] = runUpdate();
    QCOMPARE(logs.last(), QString("Firmware is the latest version,\nDo not need update firmware."));
    QCOMPARE(err, 1);
    QCOMPARE(sectors(), logged);  // no command reached the reader
  }

  void cleanupTestCase() {
    if (!reader_.mounted()) return;
    // holvin-sim unmounts its drive when it is told to end.
    QVERIFY2(reader_.unmount(test_support::VirtualReader::Ending::Terminate), "holvin-sim did not end, or its drive stayed");
    const std::string said = reader_.output();
    QVERIFY2(said.find("Sanitizer") == std::string::npos && said.find("runtime error") == std::string::npos,
             said.c_str());
  }
};

QTEST_GUILESS_MAIN(MountedUpdateTest)
#include "mounted_update_test.moc"

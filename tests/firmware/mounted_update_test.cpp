// End to end: the updater against holvin-sim mounted with FUSE, through the
// device link's real Linux drive layer, as the program runs it. Skipped, with
// the reason, where FUSE cannot be used.

#include <QRegularExpression>
#include <QtTest>

#include <signal.h>
#include <unistd.h>

#include "device/drive_access.h"
#include "device/mailbox_transport.h"
#include "firmware/update_thread.h"
#include "tests/firmware/reader_version.h"

namespace {

QString readText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}


// Whether the process runs; one that ended but that nobody has reaped yet
// (it is not our child) counts as ended.
bool running(qint64 pid) {
  const QString stat = readText(QString("/proc/%1/stat").arg(pid));
  const int close = stat.lastIndexOf(')');
  return close >= 0 && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

}  // namespace

class MountedUpdateTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  QString mountPoint_;
  QString logPath_;
  QString outputPath_;
  qint64 pid_ = 0;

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
    if (access("/dev/fuse", R_OK | W_OK) != 0) QSKIP("FUSE unavailable (/dev/fuse), virtual reader not mounted");
    QVERIFY(dir_.isValid());
    mountPoint_ = QFileInfo(dir_.path()).canonicalFilePath() + "/drive";
    logPath_ = dir_.path() + "/commands.log";
    outputPath_ = dir_.path() + "/holvin-sim.out";

    QProcess mount;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOLVIN_SIM_OUTPUT", outputPath_);
    mount.setProcessEnvironment(environment);
    mount.start(HOLVIN_MOUNT_SCRIPT, {HOLVIN_SIM_PATH, HOLVIN_DEMO_CART, mountPoint_, "--log=" + logPath_,
                                      "--firmware=FW301"});
    QVERIFY(mount.waitForFinished(30000));
    if (mount.exitCode() != 0 && readText(outputPath_).contains("cannot mount at"))
      QSKIP(qPrintable("FUSE unavailable, this machine refuses the mount: " + readText(outputPath_)));
    QVERIFY2(mount.exitCode() == 0, qPrintable(mount.readAllStandardError()));
    pid_ = mount.readAllStandardOutput().trimmed().toLongLong();
    QVERIFY(pid_ > 0);

    // Only our own mount, as the platform's enumeration finds it.
    const std::string ours = mountPoint_.toStdString();
    setDriveRootSource([ours] {
      std::vector<std::string> roots;
      for (const std::string& root : removableDriveRoots())
        if (root == ours) roots.push_back(root);
      return roots;
    });
  }

  void fw301ReaderIsUpdatedThroughTheDrive() {
    QCOMPARE(readerFirmwareVersion(), QString("NES_PCB02_FW301"));
    const auto [logs, err] = runUpdate();
    QCOMPARE(logs, (QStringList{"Reader in use: " + mountPoint_, "Current version is: NES_PCB02_FW301", "updating...",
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
    setDriveRootSource({});
    if (pid_ <= 0) return;
    // holvin-sim unmounts its drive when it is told to end.
    kill(pid_t(pid_), SIGTERM);
    for (int i = 0; i < 100 && running(pid_); ++i) QThread::msleep(50);
    QVERIFY2(!running(pid_), "holvin-sim did not end");
    QVERIFY2(!readText("/proc/self/mountinfo").contains(" " + mountPoint_ + " "), "the drive is still mounted");
    const QString said = readText(outputPath_);
    QVERIFY2(!said.contains("Sanitizer") && !said.contains("runtime error"), qPrintable(said));
  }
};

QTEST_GUILESS_MAIN(MountedUpdateTest)
#include "mounted_update_test.moc"

// The firmware update worker against the virtual reader: every run from the
// first device read to its final error(), with the reader's side checked
// through the sectors it received and its own state afterwards.

#include <QtTest>

#include <array>
#include <cstring>
#include <set>

#include "device/mailbox_transport.h"
#include "device/service_commands.h"
#include "firmware/firmware_image.h"
#include "firmware/update_thread.h"
#include "sim/firmware.h"
#include "sim/reader_controller.h"
#include "tests/firmware/reader_version.h"
#include "tests/firmware/virtual_reader_drive.h"

Q_DECLARE_METATYPE(sim::FirmwareStart)

namespace {

const QString kUpToDate = "Firmware is the latest version,\nDo not need update firmware.";
const QString kSuccessful = "Update firmware successful.";
const QString kFailed = "Upgrade firmware failed!";
// Every run that finds a reader names it first (the in-process drive's root).
const QString kReaderLine = "Reader in use: /virtual-reader";
const QString kReadError = "Read device error,Please check device.";
const QString kForeign = "This firmware image is not for this reader. Nothing was written.";

uint32_t blockAddress(int k) { return kFirmwareBase + uint32_t(kFirmwareBlockSize) * k; }

// What one run reported, in the order it was reported.
struct Report {
  QStringList logs;
  QVector<QPair<int, int>> progress;
  QVector<int> errors;
  QStringList order;  // "log", "progress", "error"
};

class Worker : public UpdateThread {};

sim::ControllerOptions startingAt(sim::FirmwareStart start) {
  sim::ControllerOptions options;
  options.start = start;
  return options;
}

// Addresses of the firmware blocks erased, and of the chunks written.
std::set<uint32_t> addressesOf(const VirtualReaderDrive& drive, uint8_t code) {
  std::set<uint32_t> addresses;
  for (const SentSector& sector : drive.sectors())
    if (sector.family == 0xF0 && sector.code == code) addresses.insert(sector.address);
  return addresses;
}

std::set<uint32_t> chunksOfBlocks(const std::set<int>& blocks) {
  std::set<uint32_t> chunks;
  for (int k : blocks)
    for (uint32_t at : {0u, 472u, 944u}) chunks.insert(blockAddress(k) + at);
  return chunks;
}

std::set<uint32_t> blockAddresses(const std::set<int>& blocks) {
  std::set<uint32_t> addresses;
  for (int k : blocks) addresses.insert(blockAddress(k));
  return addresses;
}

// The blocks in which the reader's firmware flash differs from FW302.
std::set<int> blocksDifferingFromFw302(const std::vector<uint8_t>& flash) {
  const std::vector<uint8_t> target = sim::buildFirmwareContent(sim::kFirmwareTagFw302);
  std::set<int> blocks;
  for (int k = 0; k < kFirmwareBlocks; ++k)
    if (std::memcmp(flash.data() + k * kFirmwareBlockSize, target.data() + k * kFirmwareBlockSize,
                    kFirmwareBlockSize) != 0)
      blocks.insert(k);
  return blocks;
}

int countOf(const VirtualReaderDrive& drive, uint8_t code) {
  int n = 0;
  for (const SentSector& sector : drive.sectors()) n += sector.family == 0xF0 && sector.code == code;
  return n;
}

bool sentAny(const VirtualReaderDrive& drive, std::initializer_list<uint8_t> codes) {
  for (uint8_t code : codes)
    if (countOf(drive, code) > 0) return true;
  return false;
}

// DeviceMode sectors carrying the "leave the boot loader" tag.
int leaveRequests(const VirtualReaderDrive& drive) {
  int n = 0;
  for (const SentSector& sector : drive.sectors())
    n += sector.family == 0xF0 && sector.code == sim::kDeviceMode && sector.address == 0xFFFFFFFF;
  return n;
}


}  // namespace

class UpdateThreadTest : public QObject {
  Q_OBJECT

 private:
  std::vector<uint8_t> storedImage_;

  // Runs one update on the worker's own thread and checks what every run
  // owes: one final error() right after set_progress(1, 1), the ending line
  // just before them, the image back in its stored form, and a reader that
  // carried out every sector it received.
  Report runUpdate(VirtualReaderDrive* drive) {
    Report report;
    Worker worker;
    // Direct connections: the report is filled on the worker's thread and
    // read here only after wait().
    connect(&worker, &UpdateThread::log, [&](const QString& text) {
      report.logs << text;
      report.order << "log";
    });
    connect(&worker, &UpdateThread::set_progress, [&](int ile, int max) {
      report.progress << qMakePair(ile, max);
      report.order << "progress";
    });
    connect(&worker, &UpdateThread::error, [&](int err) {
      report.errors << err;
      report.order << "error";
    });
    worker.start();
    worker.wait();

    [&] {
      QCOMPARE(report.errors.size(), 1);
      QVERIFY(report.order.size() >= 3);
      QCOMPARE(report.order.mid(report.order.size() - 3), (QStringList{"log", "progress", "error"}));
      QCOMPARE(report.progress.last(), qMakePair(1, 1));
      QVERIFY2(std::memcmp(firmwareImage, storedImage_.data(), storedImage_.size()) == 0,
               "firmwareImage left XOR-transformed");
      if (drive) QCOMPARE(drive->reader().rejectedSectors(), uint64_t(0));
    }();
    return report;
  }

  // The progress of a run through the block loop: 1 to 48 of 48, then 1 of 1.
  static QVector<QPair<int, int>> fullProgress() {
    QVector<QPair<int, int>> steps;
    for (int k = 1; k <= kFirmwareBlocks; ++k) steps << qMakePair(k, kFirmwareBlocks);
    steps << qMakePair(1, 1);
    return steps;
  }

 private slots:
  void initTestCase() { storedImage_.assign(firmwareImage, firmwareImage + kFirmwareImageSize); }

  void compiledInImageIsTheVirtualReadersFw302() {
    QCOMPARE(QString(firmwareHardwareIdentity), QString(sim::kHardwareIdentity));
    const std::vector<uint8_t> plain = sim::buildFirmwareContent(sim::kFirmwareTagFw302);
    const sim::FirmwareXorKey key = sim::defaultFirmwareXorKey();
    for (int i = 0; i < kFirmwareImageSize; ++i)
      QCOMPARE(uint8_t(firmwareImage[i] ^ key[i % 8]), plain[size_t(i)]);
    for (int k = 0; k < kFirmwareBlocks; ++k)
      QCOMPARE(blockChecksums[k], sim::firmwareBlockChecksum(plain.data() + k * kFirmwareBlockSize));
  }

  void noReader() {
    const Report report = runUpdate(nullptr);
    QCOMPARE(report.logs, QStringList{"Can not found Holvin."});
    QCOMPARE(report.errors, QVector<int>{0});
  }

  void upToDateReaderIsLeftAlone() {
    VirtualReaderDrive drive(startingAt(sim::FirmwareStart::Fw302));
    const Report report = runUpdate(&drive);
    QCOMPARE(report.logs, (QStringList{kReaderLine, "Current version is: NES_PCB02_FW302", kUpToDate}));
    QCOMPARE(report.progress, (QVector<QPair<int, int>>{{1, 1}}));
    QCOMPARE(report.errors, QVector<int>{1});
    QCOMPARE(drive.batches(), 0);
  }

  void olderFirmwareIsUpdated_data() {
    QTest::addColumn<sim::FirmwareStart>("start");
    QTest::addColumn<QString>("before");
    QTest::newRow("FW301") << sim::FirmwareStart::Fw301 << "NES_PCB02_FW301";
    QTest::newRow("FW300") << sim::FirmwareStart::Fw300 << "NES_PCB02_FW300";
  }
  void olderFirmwareIsUpdated() {
    QFETCH(sim::FirmwareStart, start);
    QFETCH(QString, before);
    VirtualReaderDrive drive(startingAt(start));
    const std::set<int> stale = blocksDifferingFromFw302(drive.reader().controller().firmwareFlash());
    QVERIFY(!stale.empty() && int(stale.size()) < kFirmwareBlocks);

    const Report report = runUpdate(&drive);
    QCOMPARE(report.logs, (QStringList{kReaderLine, "Current version is: " + before, "updating...", kSuccessful}));
    QCOMPARE(report.progress, fullProgress());
    QCOMPARE(report.errors, QVector<int>{1});

    // Into the boot loader as the reader expects it: its copy of the running
    // firmware's record first, then the mode switch and a restart.
    QVector<uint8_t> opening;
    for (const SentSector& sector : drive.sectors()) {
      opening << sector.code;
      if (sector.code == sim::kPrepareWrite) break;
    }
    QCOMPARE(opening, (QVector<uint8_t>{sim::kUpdateRecordWrite, sim::kDeviceStatus, sim::kDeviceMode,
                                        sim::kDeviceStatus, sim::kRestart, sim::kDeviceStatus,
                                        sim::kUpdateRecordRead, sim::kDeviceKey, sim::kPrepareWrite}));
    // Only the blocks that differ are rewritten, each as three chunks.
    QCOMPARE(addressesOf(drive, sim::kBlockErase), blockAddresses(stale));
    QCOMPARE(addressesOf(drive, sim::kBlockWrite), chunksOfBlocks(stale));
    QCOMPARE(leaveRequests(drive), 1);
    QCOMPARE(drive.sectors().back().code, uint8_t(sim::kRestart));

    QVERIFY(!drive.reader().controller().inBootLoader());
    QVERIFY(blocksDifferingFromFw302(drive.reader().controller().firmwareFlash()).empty());
    QCOMPARE(readerFirmwareVersion(), QString("NES_PCB02_FW302"));
  }

  void readerInBootLoaderResumes() {
    VirtualReaderDrive drive(startingAt(sim::FirmwareStart::BootLoader));
    const std::set<int> stale = blocksDifferingFromFw302(drive.reader().controller().firmwareFlash());

    const Report report = runUpdate(&drive);
    QCOMPARE(report.logs, (QStringList{kReaderLine, "Current version is: BOOT0301", "updating...", kSuccessful}));
    QCOMPARE(report.progress, fullProgress());
    QCOMPARE(report.errors, QVector<int>{1});
    QCOMPARE(countOf(drive, sim::kUpdateRecordWrite), 0);
    QCOMPARE(drive.sectors().front().code, uint8_t(sim::kDeviceStatus));
    QCOMPARE(addressesOf(drive, sim::kBlockErase), blockAddresses(stale));
    QCOMPARE(readerFirmwareVersion(), QString("NES_PCB02_FW302"));
  }

  void onlyTheDifferingBlockIsRewritten() {
    // A FW302 reader left in its boot loader with block 5 erased.
    VirtualReaderDrive drive(startingAt(sim::FirmwareStart::Fw302));
    const uint8_t tag[4] = {'B', 'O', 'O', 'T'};
    QVERIFY(findDevice());
    QVERIFY(sendUpdateRecord(reinterpret_cast<const uint8_t*>("NES_PCB02_FW302\0"), 16));
    QVERIFY(setDeviceMode(tag));
    QVERIFY(prepareFirmwareWrite());
    QVERIFY(eraseFirmwareBlock(blockAddress(5)));
    QVERIFY(restartDevice() > 0);
    QCOMPARE(blocksDifferingFromFw302(drive.reader().controller().firmwareFlash()), std::set<int>{5});
    drive.clearHistory();

    const Report report = runUpdate(&drive);
    QCOMPARE(report.logs.last(), kSuccessful);
    QCOMPARE(report.progress, fullProgress());
    QCOMPARE(addressesOf(drive, sim::kBlockErase), blockAddresses({5}));
    QCOMPARE(addressesOf(drive, sim::kBlockWrite), chunksOfBlocks({5}));
    // Every block is checked; block 5 once more after its rewrite.
    QCOMPARE(countOf(drive, sim::kBlockChecksum), kFirmwareBlocks + 1);
    QCOMPARE(readerFirmwareVersion(), QString("NES_PCB02_FW302"));
  }

  void badBlockFailsThenNextUpdateResumes() {
    VirtualReaderDrive drive(startingAt(sim::FirmwareStart::Fw301));
    std::set<int> stale = blocksDifferingFromFw302(drive.reader().controller().firmwareFlash());
    QVERIFY(!stale.count(7));
    drive.spoilChecksumOf(blockAddress(7));

    Report report = runUpdate(&drive);
    QCOMPARE(report.logs, (QStringList{kReaderLine, "Current version is: NES_PCB02_FW301", "updating...", kFailed}));
    QCOMPARE(report.errors, QVector<int>{0});
    // The blocks after the bad one were still processed.
    QCOMPARE(report.progress, fullProgress());
    stale.insert(7);
    QCOMPARE(addressesOf(drive, sim::kBlockErase), blockAddresses(stale));
    QCOMPARE(leaveRequests(drive), 0);
    QVERIFY(drive.reader().controller().inBootLoader());
    QCOMPARE(readerFirmwareVersion(), QString("BOOT0301"));

    // The block reads right again: the next update goes through the boot
    // loader branch, finds every block written and brings the reader back.
    drive.healChecksums();
    drive.clearHistory();
    report = runUpdate(&drive);
    QCOMPARE(report.logs, (QStringList{kReaderLine, "Current version is: BOOT0301", "updating...", kSuccessful}));
    QCOMPARE(report.errors, QVector<int>{1});
    QCOMPARE(report.progress, fullProgress());
    QVERIFY(addressesOf(drive, sim::kBlockErase).empty());
    QCOMPARE(readerFirmwareVersion(), QString("NES_PCB02_FW302"));
  }

  // Every block written, but the command to leave the boot loader does not
  // arrive: the reader still runs its boot loader, which is no success.
  void aLeaveThatDoesNotArriveIsNoSuccess() {
    VirtualReaderDrive drive(startingAt(sim::FirmwareStart::Fw301));
    drive.failCommand(sim::kDeviceMode, 0xFFFFFFFF);
    const Report report = runUpdate(&drive);
    QCOMPARE(report.logs.last(), QString("The firmware is written, but the command to leave the boot loader did not "
                                         "reach the reader, which stays in it. Update again to leave it."));
    QCOMPARE(report.errors, QVector<int>{0});
    QVERIFY(drive.reader().controller().inBootLoader());
    QVERIFY(blocksDifferingFromFw302(drive.reader().controller().firmwareFlash()).empty());
  }

  void unknownFirmware_data() {
    QTest::addColumn<QByteArray>("record");
    // The text, zero-padded to the record's 20 bytes.
    const auto record = [](const char* text) { return QByteArray(text).leftJustified(20, '\0'); };
    QTest::newRow("other board") << record("NES_PCB03_FW302");
    QTest::newRow("lower case") << record("nes_pcb02_fw302");
    QTest::newRow("other boot loader") << record("BOOT0302");
    QTest::newRow("blank") << record("");
  }
  void unknownFirmware() {
    QFETCH(QByteArray, record);
    VirtualReaderDrive drive(startingAt(sim::FirmwareStart::Fw301));
    drive.presentVersionRecord(std::vector<uint8_t>(record.begin(), record.end()));
    const Report report = runUpdate(&drive);
    QCOMPARE(report.logs.last(), QString("Unknow firmware."));
    QCOMPARE(report.errors, QVector<int>{0});
    QCOMPARE(drive.batches(), 0);
  }

  // A reader that cannot answer stops the run before any block is touched.
  void unreadableAnswers_data() {
    QTest::addColumn<sim::FirmwareStart>("start");
    QTest::addColumn<int>("failing");  // a service code, or -1 for the version record
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("inBootLoader");
    QTest::addColumn<int>("leaves");
    QTest::newRow("version record") << sim::FirmwareStart::Fw301 << -1 << kReadError << false << 0;
    QTest::newRow("status, boot loader not entered")
        << sim::FirmwareStart::Fw301 << int(sim::kDeviceStatus) << "Device error,Please check device." << false << 0;
    QTest::newRow("status in the boot loader")
        << sim::FirmwareStart::BootLoader << int(sim::kDeviceStatus) << kReadError << true << 0;
    QTest::newRow("update record")
        << sim::FirmwareStart::BootLoader << int(sim::kUpdateRecordRead) << kReadError << true << 1;
    QTest::newRow("device key") << sim::FirmwareStart::Fw301 << int(sim::kDeviceKey) << kReadError << true << 0;
  }
  void unreadableAnswers() {
    QFETCH(sim::FirmwareStart, start);
    QFETCH(int, failing);
    QFETCH(QString, message);
    QFETCH(bool, inBootLoader);
    QFETCH(int, leaves);
    VirtualReaderDrive drive(startingAt(start));
    const std::vector<uint8_t> flashBefore = drive.reader().controller().firmwareFlash();
    if (failing < 0)
      drive.failVersionRecord();
    else
      drive.failAnswerTo(uint8_t(failing));

    const Report report = runUpdate(&drive);
    QCOMPARE(report.logs.last(), message);
    QCOMPARE(report.errors, QVector<int>{0});
    QCOMPARE(report.progress, (QVector<QPair<int, int>>{{1, 1}}));
    QVERIFY(!sentAny(drive, {sim::kPrepareWrite, sim::kBlockChecksum, sim::kBlockErase, sim::kBlockWrite}));
    QCOMPARE(leaveRequests(drive), leaves);
    QCOMPARE(drive.reader().controller().inBootLoader(), inBootLoader);
    QVERIFY(drive.reader().controller().firmwareFlash() == flashBefore);
  }

  // The image is the virtual reader's firmware: a reader whose boot loader
  // names other hardware must not receive it.
  void foreignReaderIsNotWritten_data() {
    QTest::addColumn<sim::FirmwareStart>("start");
    QTest::addColumn<QString>("identity");
    QTest::addColumn<QString>("versionAfter");
    QTest::newRow("normal firmware, other hardware")
        << sim::FirmwareStart::Fw301 << "NES-RDR-7" << "NES_PCB02_FW301";
    QTest::newRow("normal firmware, no identity")
        << sim::FirmwareStart::Fw301 << "" << "NES_PCB02_FW301";
    QTest::newRow("identity with a longer name")
        << sim::FirmwareStart::Fw301 << QString(sim::kHardwareIdentity) + "X" << "NES_PCB02_FW301";
    QTest::newRow("already in boot loader")
        << sim::FirmwareStart::BootLoader << "NES-RDR-7" << "BOOT0301";
  }
  void foreignReaderIsNotWritten() {
    QFETCH(sim::FirmwareStart, start);
    QFETCH(QString, identity);
    QFETCH(QString, versionAfter);
    VirtualReaderDrive drive(startingAt(start));
    drive.presentHardware(identity.toStdString());
    const std::vector<uint8_t> flashBefore = drive.reader().controller().firmwareFlash();

    const Report report = runUpdate(&drive);
    QCOMPARE(report.logs.last(), kForeign);
    QCOMPARE(report.errors, QVector<int>{0});
    QCOMPARE(report.progress, (QVector<QPair<int, int>>{{1, 1}}));
    QVERIFY(!sentAny(drive, {sim::kDeviceKey, sim::kPrepareWrite, sim::kBlockChecksum, sim::kBlockErase,
                             sim::kBlockWrite}));
    QVERIFY(drive.reader().controller().firmwareFlash() == flashBefore);
    // A reader this run brought into its boot loader is brought back out.
    const bool entered = start != sim::FirmwareStart::BootLoader;
    QCOMPARE(leaveRequests(drive), entered ? 1 : 0);
    QCOMPARE(readerFirmwareVersion(), versionAfter);
  }
};

QTEST_GUILESS_MAIN(UpdateThreadTest)
#include "update_thread_test.moc"

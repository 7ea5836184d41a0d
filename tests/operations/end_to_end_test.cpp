// The shipped mapper scripts run by the real worker against the virtual
// reader: every script dumps its board byte for byte, the battery RAM
// round-trips, the flash boards take an image and give it back, and the
// reader's own failures end the run cleanly.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include "operations/famicom_thread.h"
#include "tests/operations/fceux_replay.h"
#include "tests/operations/run_recorder.h"
#include "tests/operations/synthetic_image.h"
#include "tests/operations/worker_request.h"
#include "tests/support/virtual_reader_qt.h"

using test_support::inReader;
using test_support::mountImage;
using test_support::VirtualReader;

namespace {

}  // namespace

class EndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void dumpGivesTheImageBack_data();
  void dumpGivesTheImageBack();
  void batteryRamRoundTrips_data();
  void batteryRamRoundTrips();
  void mapper4ScriptDumpsTheKt008Board();
  void flashThenDumpGivesTheImageBack_data();
  void flashThenDumpGivesTheImageBack();
  void cancelDuringAnEraseWait();
  void readerFailures_data();
  void readerFailures();
};

void EndToEndTest::initTestCase() {
  const std::string why = VirtualReader::unavailable();
  if (!why.empty()) QSKIP(why.c_str());
}

void EndToEndTest::dumpGivesTheImageBack_data() {
  QTest::addColumn<int>("mapper");
  QTest::addColumn<int>("prg");
  QTest::addColumn<int>("chr");
  QTest::addColumn<bool>("vertical");
  QTest::addColumn<QStringList>("options");

  QTest::newRow("0 NROM-256") << 0 << 0x8000 << 0x2000 << true << QStringList();
  QTest::newRow("0 NROM-128") << 0 << 0x4000 << 0x2000 << false << QStringList();
  QTest::newRow("0 NROM flash board") << 0 << 0x8000 << 0x2000 << true << QStringList{"--flash"};
  QTest::newRow("1 MMC1 256K/128K") << 1 << 0x40000 << 0x20000 << false << QStringList();
  QTest::newRow("1 MMC1 SUROM 512K") << 1 << 0x80000 << 0 << false << QStringList();
  QTest::newRow("2 UxROM 256K") << 2 << 0x40000 << 0 << true << QStringList();
  QTest::newRow("3 CNROM 32K/32K") << 3 << 0x8000 << 0x8000 << false << QStringList();
  QTest::newRow("3 CNROM 16K/16K") << 3 << 0x4000 << 0x4000 << true << QStringList();
  QTest::newRow("4 MMC3 256K/256K") << 4 << 0x40000 << 0x40000 << false << QStringList();
  QTest::newRow("4 MMC3 512K/256K") << 4 << 0x80000 << 0x40000 << true << QStringList();
  QTest::newRow("4 MMC3 clone 1024K") << 4 << 0x100000 << 0 << false << QStringList();
  QTest::newRow("7 AxROM 256K") << 7 << 0x40000 << 0 << false << QStringList();
  QTest::newRow("30 UNROM-512 512K") << 30 << 0x80000 << 0 << true << QStringList();
  QTest::newRow("66 GxROM 128K/32K") << 66 << 0x20000 << 0x8000 << false << QStringList();
  QTest::newRow("11 Color Dreams 128K/128K") << 11 << 0x20000 << 0x20000 << true << QStringList();
  QTest::newRow("11 Color Dreams 32K/16K") << 11 << 0x8000 << 0x4000 << false << QStringList();
  QTest::newRow("152 74x161/161/32 128K/128K") << 152 << 0x20000 << 0x20000 << false << QStringList();
  QTest::newRow("152 74x161/161/32 32K/8K") << 152 << 0x8000 << 0x2000 << false << QStringList();
  QTest::newRow("176 FK23C 2048K/1024K") << 176 << 0x200000 << 0x100000 << false << QStringList();
  QTest::newRow("74 Waixing A 512K/128K") << 74 << 0x80000 << 0x20000 << false << QStringList();
  QTest::newRow("90 J.Y. Company 2048K/1024K") << 90 << 0x200000 << 0x100000 << false << QStringList();
  QTest::newRow("199 Waixing G 512K/128K") << 199 << 0x80000 << 0x20000 << false << QStringList();
  QTest::newRow("52 Realtec 8213 1024K/1024K") << 52 << 0x100000 << 0x100000 << false << QStringList();
  QTest::newRow("83 Cony 1 KiB CHR 128K/256K") << 83 << 0x20000 << 0x40000 << false << QStringList();
  QTest::newRow("83 Cony 2 KiB CHR 256K/512K") << 83 << 0x40000 << 0x80000 << false << QStringList();
  QTest::newRow("83 Cony outer banks 1024K/1024K") << 83 << 0x100000 << 0x100000 << false << QStringList();
  QTest::newRow("121 Kay A9711 256K/512K") << 121 << 0x40000 << 0x80000 << false << QStringList();
  QTest::newRow("121 Kay A9713 512K/512K") << 121 << 0x80000 << 0x80000 << false << QStringList();
}

void EndToEndTest::dumpGivesTheImageBack() {
  QFETCH(int, mapper);
  QFETCH(int, prg);
  QFETCH(int, chr);
  QFETCH(bool, vertical);
  QFETCH(QStringList, options);
  const QByteArray image = syntheticImage(mapper, prg, chr, vertical, false, uint32_t(mapper * 7 + prg + chr));
  VirtualReader reader;
  QString error;
  const QString commandLog = inReader(reader, "commands.log");
  QVERIFY2(mountImage(reader, image, QStringList(options) << "--log=" + commandLog, QByteArray(), &error),
           qPrintable(error));

  FamicomThread worker;
  request(worker, DumpRom, mapper, inReader(reader, "dump.nes"), prg, chr, 0, vertical ? 2 : 1);
  RunRecorder recorder(worker);
  const QStringList events = recorder.run();
  QVERIFY2(lastTwo(events) == "progress:1/1 error:1", qPrintable(events.join(" | ")));
  QStringList expectedLines{"Reader in use: " + QString::fromStdString(reader.mountPoint()), "Current version is: NES_PCB02_FW302",
                            "Start dump PRG...", "Dump PRG finish."};
  if (chr) expectedLines << "Start dump CHR..." << "Dump CHR finish.";
  // A synthetic image is in no cartridge list.
  expectedLines << "Not in the cartridge list: this dump cannot be verified.";
  const QStringList lines = RunRecorder::logLines(events);
  QCOMPARE(lines.mid(0, expectedLines.size()), expectedLines);
  QVERIFY2(lines.size() == expectedLines.size() + 1 && lines.last().startsWith("PRG CRC-32: "),
           qPrintable(lines.join(" | ")));
  const QByteArray dump = readAll(inReader(reader, "dump.nes"));
  QVERIFY2(dump == image, qPrintable(firstDifference(dump, image)));

  // FCEUX, an independent emulator, replays the reader's log of this run and
  // reads the same bytes through its own board.
  const QString replay = replayOnFceux(commandLog, inReader(reader, "cart.nes"), inReader(reader, "dump.nes"));
  QVERIFY2(replay.isEmpty(), qPrintable(replay));
}

// Images of the KT-008 board's games carry mapper 4, and the cartridge
// does not tell it from the MMC3 clones with eight-bit PRG registers: the
// mapper 4 script must dump it too (its $5000 register picks the 512 KiB
// half). The reader carries it as mapper 224, its own number.
void EndToEndTest::mapper4ScriptDumpsTheKt008Board() {
  const int prg = 0x100000;
  const QByteArray image = syntheticImage(224, prg, 0, false, false, 224);
  VirtualReader reader;
  QString error;
  QVERIFY2(mountImage(reader, image, {}, QByteArray(), &error), qPrintable(error));

  FamicomThread worker;
  request(worker, DumpRom, 4, inReader(reader, "dump.nes"), prg, 0, 0, 1);
  RunRecorder recorder(worker);
  const QStringList events = recorder.run();
  QVERIFY2(lastTwo(events) == "progress:1/1 error:1", qPrintable(events.join(" | ")));
  // The dump's header names mapper 4; the PRG must be the image's.
  const QByteArray dump = readAll(inReader(reader, "dump.nes"));
  QCOMPARE(dump.size(), image.size());
  QVERIFY2(dump.mid(16) == image.mid(16), qPrintable(firstDifference(dump.mid(16), image.mid(16))));
}

void EndToEndTest::batteryRamRoundTrips_data() {
  QTest::addColumn<int>("mapper");
  QTest::addColumn<int>("prg");
  QTest::addColumn<int>("chr");
  QTest::newRow("0 NROM") << 0 << 0x8000 << 0x2000;
  QTest::newRow("1 MMC1") << 1 << 0x40000 << 0;
  QTest::newRow("2 UxROM") << 2 << 0x20000 << 0;
  QTest::newRow("3 CNROM") << 3 << 0x8000 << 0x8000;
  QTest::newRow("4 MMC3") << 4 << 0x80000 << 0x40000;
  QTest::newRow("4 MMC3 clone 1024K") << 4 << 0x100000 << 0;
  QTest::newRow("7 AxROM") << 7 << 0x20000 << 0;
  QTest::newRow("66 GxROM") << 66 << 0x10000 << 0x4000;
}

void EndToEndTest::batteryRamRoundTrips() {
  QFETCH(int, mapper);
  QFETCH(int, prg);
  QFETCH(int, chr);
  const int ram = 0x2000;
  const QByteArray first = syntheticSave(ram, uint32_t(mapper + 1));
  VirtualReader reader;
  QString error;
  QVERIFY2(mountImage(reader, syntheticImage(mapper, prg, chr, false, true, 5), {}, first, &error), qPrintable(error));

  FamicomThread worker;
  RunRecorder recorder(worker);
  request(worker, ReadRam, mapper, inReader(reader, "first.sav"), prg, chr, ram, 0);
  QStringList events = recorder.run();
  QVERIFY2(lastTwo(events) == "progress:1/1 error:1", qPrintable(events.join(" | ")));
  QCOMPARE(RunRecorder::logLines(events),
           (QStringList{"Reader in use: " + QString::fromStdString(reader.mountPoint()),
                         "Current version is: NES_PCB02_FW302", "Start read SRAM...", "SRAM read finish.",
                        "Reading the RAM a second time to check the first read...", "Start read SRAM...",
                        "SRAM read finish.", "Both reads of the RAM agree."}));
  QByteArray got = readAll(inReader(reader, "first.sav"));
  QVERIFY2(got == first, qPrintable(firstDifference(got, first)));

  // Write a changed image, with a longer file whose tail is not used.
  QByteArray changed = syntheticSave(ram, uint32_t(mapper + 100));
  QVERIFY(writeAll(inReader(reader, "changed.sav"), changed + QByteArray(100, '\x77')));
  request(worker, WriteRam, mapper, inReader(reader, "changed.sav"), prg, chr, ram, 0);
  events = recorder.run();
  QVERIFY2(lastTwo(events) == "progress:1/1 error:1", qPrintable(events.join(" | ")));
  const QStringList lines = RunRecorder::logLines(events);
  QVERIFY2(lines.first() == "Reader in use: " + QString::fromStdString(reader.mountPoint()) && lines.contains("Start write SRAM...") && lines.last() == "The save read back equals the file.",
           qPrintable(lines.join(" | ")));

  request(worker, ReadRam, mapper, inReader(reader, "again.sav"), prg, chr, ram, 0);
  events = recorder.run();
  QVERIFY2(lastTwo(events) == "progress:1/1 error:1", qPrintable(events.join(" | ")));
  got = readAll(inReader(reader, "again.sav"));
  QVERIFY2(got == changed, qPrintable(firstDifference(got, changed)));

  // The cartridge keeps it: the reader's battery file holds it after unmounting.
  QVERIFY(reader.unmount());
  got = readAll(inReader(reader, "cart.sav"));
  QVERIFY2(got == changed, qPrintable(firstDifference(got, changed)));
}

void EndToEndTest::flashThenDumpGivesTheImageBack_data() {
  QTest::addColumn<int>("mapper");
  QTest::addColumn<int>("prg");
  QTest::addColumn<int>("chr");
  QTest::addColumn<QStringList>("options");
  QTest::addColumn<int>("chip");  // the cartridge's PRG chip
  // One busy poll per erase, so the host's wait loop runs at least once.
  QTest::newRow("0 flash board 32K/8K") << 0 << 0x8000 << 0x2000 << QStringList{"--flash", "--erase-polls", "1"}
                                        << 0x8000;
  QTest::newRow("0 flash board 16K/8K") << 0 << 0x4000 << 0x2000 << QStringList{"--flash", "--erase-polls", "1"}
                                        << 0x4000;
  // A 16 KiB PRG fills a 32 KiB chip twice over, as NROM-128 shows it; the
  // console finds its vectors at $FFFA.
  QTest::newRow("0 flash board, 16K file on a 32K chip")
      << 0 << 0x4000 << 0x2000 << QStringList{"--flash", "--erase-polls", "1"} << 0x8000;
  QTest::newRow("30 UNROM-512 256K") << 30 << 0x40000 << 0 << QStringList{"--erase-polls", "1"} << 0x40000;
}

void EndToEndTest::flashThenDumpGivesTheImageBack() {
  QFETCH(int, mapper);
  QFETCH(int, prg);
  QFETCH(int, chr);
  QFETCH(QStringList, options);
  QFETCH(int, chip);
  const QByteArray before = syntheticImage(mapper, chip, chr, false, false, 1);
  const QByteArray wanted = syntheticImage(mapper, prg, chr, false, false, 2);
  VirtualReader reader;
  QString error;
  QVERIFY2(mountImage(reader, before, options, QByteArray(), &error), qPrintable(error));
  QVERIFY(writeAll(inReader(reader, "new.nes"), wanted));

  FamicomThread worker;
  RunRecorder recorder(worker);
  // The request's sizes are replaced by the file's header.
  request(worker, FlashRom, mapper, inReader(reader, "new.nes"), 0x4000, 0, 0, 0);
  QStringList events = recorder.run();
  QVERIFY2(lastTwo(events) == "progress:1/1 error:1", qPrintable(events.join(" | ")));
  QStringList expectedLines{"Reader in use: " + QString::fromStdString(reader.mountPoint()), "Current version is: NES_PCB02_FW302",
                            "Start erase PRG...", "Erase PRG finish."};
  if (chr) expectedLines << "Start erase CHR..." << "Erase CHR finish.";
  expectedLines << "Start flash PRG..." << "Flash PRG finish.";
  if (chr) expectedLines << "Start flash CHR..." << "Flash CHR finish.";
  expectedLines << "Reading the cartridge back to compare it with the file..." << "Start dump PRG..."
                << "Dump PRG finish.";
  if (chr) expectedLines << "Start dump CHR..." << "Dump CHR finish.";
  expectedLines << "The cartridge reads back equal to the file.";
  QCOMPARE(RunRecorder::logLines(events), expectedLines);
  QCOMPARE(worker.prgSize, prg);
  QCOMPARE(worker.chrSize, chr);
  QVERIFY(events.contains(QString("progress:%1/%1").arg(prg)));

  request(worker, DumpRom, mapper, inReader(reader, "dump.nes"), chip, chr, 0, 1);
  events = recorder.run();
  QVERIFY2(lastTwo(events) == "progress:1/1 error:1", qPrintable(events.join(" | ")));
  const QByteArray dump = readAll(inReader(reader, "dump.nes"));
  if (chip == prg) {
    QVERIFY2(dump == wanted, qPrintable(firstDifference(dump, wanted)));
  } else {
    const QByteArray filePrg = wanted.mid(16, prg);
    const QByteArray held = filePrg.repeated(chip / prg) + wanted.mid(16 + prg);
    QVERIFY2(dump.mid(16) == held, qPrintable(firstDifference(dump.mid(16), held)));
  }
}

void EndToEndTest::cancelDuringAnEraseWait() {
  VirtualReader reader;
  QString error;
  // The erase never finishes on its own.
  QVERIFY2(mountImage(reader, syntheticImage(0, 0x8000, 0x2000, false, false, 1),
                        {"--flash", "--erase-polls", "1000000000"}, QByteArray(), &error),
           qPrintable(error));
  QVERIFY(writeAll(inReader(reader, "new.nes"), syntheticImage(0, 0x8000, 0x2000, false, false, 2)));
  FamicomThread worker;
  QStringList events;
  QMutex mutex;
  QObject::connect(&worker, &FamicomThread::log, &worker,
                   [&](const QString& line) {
                     QMutexLocker lock(&mutex);
                     events << line;
                   },
                   Qt::DirectConnection);
  QObject::connect(&worker, &FamicomThread::error, &worker,
                   [&](int err) {
                     QMutexLocker lock(&mutex);
                     events << QString("error:%1").arg(err);
                   },
                   Qt::DirectConnection);
  request(worker, FlashRom, 0, inReader(reader, "new.nes"), 0, 0, 0, 0);
  worker.start();
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    {
      QMutexLocker lock(&mutex);
      if (events.contains("Start erase PRG...")) break;
    }
    QVERIFY(clock.elapsed() < 20000);
    QThread::msleep(10);
  }
  QThread::msleep(1500);  // at least one unfinished poll has passed
  worker.canceled();
  QVERIFY(worker.wait(10000));
  QMutexLocker lock(&mutex);
  // No line after the erase's first one; the run ends with one error(0).
  QCOMPARE(events.mid(events.size() - 2), (QStringList{"Start erase PRG...", "error:0"}));
  QCOMPARE(worker.cancelRequested.load(), 1);
}

void EndToEndTest::readerFailures_data() {
  QTest::addColumn<int>("operation");
  QTest::addColumn<QStringList>("options");
  QTest::addColumn<QString>("line");
  const QString readError = "Read device error,Please check device.";
  const QString gate = "Some function not support this version of the firmware.";
  // Reads: 1 the probe, 2 the version record, 3 the key.
  QTest::newRow("version record not readable") << int(DumpRom) << QStringList{"--fail-reads-after", "1"}
                                               << readError;
  QTest::newRow("key not readable") << int(FlashRom) << QStringList{"--flash", "--fail-reads-after", "2"}
                                    << readError;
  QTest::newRow("port initialisation not written") << int(DumpRom) << QStringList{"--fail-writes-after", "0"}
                                                   << "Initialize device error.";
  QTest::newRow("firmware 3.00") << int(DumpRom) << QStringList{"--firmware", "FW300"} << gate;
  QTest::newRow("firmware 3.01") << int(FlashRom) << QStringList{"--flash", "--firmware", "FW301"} << gate;
}

void EndToEndTest::readerFailures() {
  QFETCH(int, operation);
  QFETCH(QStringList, options);
  QFETCH(QString, line);
  VirtualReader reader;
  QString error;
  QVERIFY2(mountImage(reader, syntheticImage(0, 0x8000, 0x2000, false, false, 1), options, QByteArray(), &error),
           qPrintable(error));
  const QString input = inReader(reader, "in.nes");
  QVERIFY(writeAll(input, syntheticImage(0, 0x8000, 0x2000, false, false, 2)));
  FamicomThread worker;
  RunRecorder recorder(worker);
  request(worker, operation, 0, operation == DumpRom ? inReader(reader, "out.nes") : input, 0x8000, 0x2000, 0, 0);
  const QStringList events = recorder.run();
  QCOMPARE(events.mid(events.size() - 3), (QStringList{"log:" + line, "progress:1/1", "error:0"}));
  QCOMPARE(events.count("error:0"), 1);
  QVERIFY(!QFile::exists(inReader(reader, "out.nes")));
}

QTEST_GUILESS_MAIN(EndToEndTest)
#include "end_to_end_test.moc"

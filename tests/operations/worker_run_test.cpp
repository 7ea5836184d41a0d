// The worker's run against a reader made of plain files: every failure row
// ends with its line, set_progress(1, 1) and one error(0) and writes no
// file; the version gate; the buffer layouts of the output files; saves
// that fail leave an existing file as it was.

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTranslator>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <utility>

#include "operations/famicom_thread.h"
#include "tests/operations/run_recorder.h"
#include "tests/operations/static_reader.h"

namespace {

const QByteArray kDumpScript =
    "function cpu_dump(d, size, again) { cpu_read(d, 0x8000, size); }\n"
    "function ppu_dump(d, size, again) { ppu_read(d, 0x0000, size); }\n";
const QByteArray kRamScript = "function ram_dump(d, size, again) { ram_read_write(d, 0x6000, 0x2000); }\n";

// A catalogue that answers every lookup with the context in brackets in
// front of the text, so a line shows under which context it was looked up.
class ContextTranslator : public QTranslator {
 public:
  QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override {
    return QString("[%1]%2").arg(context, source);
  }
  bool isEmpty() const override { return false; }
};

enum class Reader { Normal, Absent, CommandFileBroken, Fw300, Fw301, BootLoader };

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The request fields as the cartridge page fills them.
void request(FamicomThread& worker, int operation, const QString& script, const QString& file, int prg, int chr,
             int ram) {
  worker.scriptPath = script;
  worker.filePath = file;
  worker.operation = operation;
  worker.mapperNumber = 0;
  worker.prgSize = prg;
  worker.chrSize = chr;
  worker.mirroring = 0;
  worker.oldAdapter = false;
  worker.ramSize = ram;
}

}  // namespace

Q_DECLARE_METATYPE(Reader)

class WorkerRunTest : public QObject {
  Q_OBJECT

 private slots:
  void failureRows_data();
  void failureRows();
  void versionGatePasses_data();
  void versionGatePasses();
  void dumpWritesHeaderPrgAndChr();
  void readRamWritesExactlyTheRam();
  void incompleteReadsSaveNothing_data();
  void incompleteReadsSaveNothing();
  void writeRamSendsTheFirstRamSizeBytes();
  void failedSaveLeavesTheExistingFile();
  void linesAreTranslatedInTheirContexts();
  void scriptRunsAfterTheReaderAndFailsInPlace_data();
  void scriptRunsAfterTheReaderAndFailsInPlace();
};

void WorkerRunTest::failureRows_data() {
  QTest::addColumn<Reader>("reader");
  QTest::addColumn<int>("operation");
  QTest::addColumn<int>("prg");
  QTest::addColumn<int>("chr");
  QTest::addColumn<int>("ram");
  QTest::addColumn<QString>("input");  // "", "missing", or the size of the input file in bytes
  QTest::addColumn<bool>("scriptPresent");
  QTest::addColumn<QString>("line");   // the last log line (%1: the input file); "" when the row adds none

  const QString gateLine = "Some function not support this version of the firmware.";
  const QString versionLine = "Current version is: NES_PCB02_FW302";
  QTest::newRow("no reader") << Reader::Absent << int(DumpRom) << 0x8000 << 0x2000 << 0 << "" << true
                             << "Can not found Holvin.";
  QTest::newRow("port initialisation not written") << Reader::CommandFileBroken << int(DumpRom) << 0x8000 << 0x2000
                                                   << 0 << "" << true << "Initialize device error.";
  QTest::newRow("firmware digit 0") << Reader::Fw300 << int(DumpRom) << 0x8000 << 0x2000 << 0 << "" << true
                                    << gateLine;
  QTest::newRow("firmware digit 1") << Reader::Fw301 << int(ReadRam) << 0x8000 << 0 << 0x2000 << "" << true
                                    << gateLine;
  QTest::newRow("boot loader") << Reader::BootLoader << int(DumpRom) << 0x8000 << 0x2000 << 0 << "" << true
                               << "The reader is in its boot loader, which cannot reach the cartridge. Update the "
                                  "firmware on the firmware page to leave it, then try again.";
  QTest::newRow(".nes of 8191 bytes") << Reader::Normal << int(FlashRom) << 0 << 0 << 0 << "8191" << true
                                      << "The file %1 holds 8191 bytes, too few for a cartridge image. The "
                                         "cartridge was not touched.";
  QTest::newRow(".nes over 64 MiB") << Reader::Normal << int(FlashRom) << 0 << 0 << 0 << "huge" << true
                                    << "The file %1 holds 67108865 bytes, more than any cartridge image. The "
                                       "cartridge was not touched.";
  QTest::newRow(".nes missing") << Reader::Normal << int(FlashRom) << 0 << 0 << 0 << "missing" << true
                                << "Opem File error.";
  QTest::newRow("RAM size 0") << Reader::Normal << int(ReadRam) << 0x8000 << 0 << 0 << "" << true << versionLine;
  QTest::newRow("operation outside 0..3") << Reader::Normal << 4 << 0x8000 << 0 << 0x2000 << "" << true
                                          << versionLine;
  QTest::newRow("negative PRG size") << Reader::Normal << int(DumpRom) << -0x4000 << 0x8000 << 0 << "" << true
                                     << versionLine;
  QTest::newRow("PRG too large for a NES 2.0 header") << Reader::Normal << int(DumpRom) << 0xF00 * 0x4000 << 0 << 0 << ""
                                                     << true
                                                     << "61440 KiB of PRG and 0 KiB of CHR is more than an iNES or "
                                                        "NES 2.0 header can describe (at most 61424 KiB of PRG and "
                                                        "30712 KiB of CHR). Nothing was read.";
  QTest::newRow("RAM size below the smallest offered") << Reader::Normal << int(ReadRam) << 0x8000 << 0 << 64 << ""
                                                       << true << versionLine;
  QTest::newRow(".sav missing") << Reader::Normal << int(WriteRam) << 0x8000 << 0 << 0x2000 << "missing" << true
                                << "Opem File error.";
  QTest::newRow(".sav shorter than the RAM") << Reader::Normal << int(WriteRam) << 0x8000 << 0 << 0x2000 << "8191"
                                             << true
                                             << "The file %1 holds 8191 bytes, fewer than the 8192 bytes of RAM "
                                                "chosen. Nothing was written.";
  QTest::newRow("script missing") << Reader::Normal << int(DumpRom) << 0x8000 << 0x2000 << 0 << "" << false
                                  << "dump core script error\n";
  QTest::newRow("output directory missing") << Reader::Normal << int(DumpRom) << 0x8000 << 0x2000 << 0 << "nodir"
                                            << true << "Save file error.";
  QTest::newRow("Read RAM output directory missing") << Reader::Normal << int(ReadRam) << 0x8000 << 0 << 0x2000
                                                     << "nodir" << true << "Save file error.";
}

void WorkerRunTest::failureRows() {
  QFETCH(Reader, reader);
  QFETCH(int, operation);
  QFETCH(int, prg);
  QFETCH(int, chr);
  QFETCH(int, ram);
  QFETCH(QString, input);
  QFETCH(bool, scriptPresent);
  QFETCH(QString, line);

  const QByteArray record = reader == Reader::Fw300        ? "NES_PCB02_FW300"
                            : reader == Reader::Fw301      ? "NES_PCB02_FW301"
                            : reader == Reader::BootLoader ? "BOOT0301"
                                                           : "NES_PCB02_FW302";
  StaticReader device(record);
  device.attach(reader != Reader::Absent);
  if (reader == Reader::CommandFileBroken) device.breakCommandFile();
  const QString script = scriptPresent ? device.writeScript("script.nut", operation == DumpRom ? kDumpScript
                                                                                                : kRamScript)
                                       : device.path("absent.nut");
  QDir(device.path("")).mkdir("out");
  QString file = device.path("out/image.bin");
  if (input == "missing") {
    file = device.path("out/missing.bin");
  } else if (input == "huge") {
    QFile huge(file);
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(64 * 1024 * 1024 + 1));  // sparse
  } else if (input == "nodir") {
    file = device.path("nowhere/image.bin");
  } else if (!input.isEmpty()) {
    QByteArray bytes(input.toInt(), '\x11');
    bytes[4] = 1;
    writeFile(file, bytes);
  }
  const QStringList before = QDir(device.path("out")).entryList(QDir::Files);

  FamicomThread worker;
  request(worker, operation, script, file, prg, chr, ram);
  RunRecorder recorder(worker);
  const QStringList events = RunRecorder::withoutTransferProgress(recorder.run());

  // The row's line (or, for rows without one, the last line before it),
  // then exactly the end of a failed run.
  QVERIFY2(events.size() >= 3, qPrintable(events.join(" | ")));
  QCOMPARE(events.mid(events.size() - 2), (QStringList{"progress:1/1", "error:0"}));
  QCOMPARE(events.count("error:0") + events.count("error:1"), 1);
  QCOMPARE(events[events.size() - 3], "log:" + (line.contains("%1") ? line.arg(QDir::toNativeSeparators(file)) : line));
  // No file was written or left behind.
  QCOMPARE(QDir(device.path("out")).entryList(QDir::Files), before);
  QVERIFY(!QDir(device.path("nowhere")).exists());
  QVERIFY(worker.dataBuffer.empty());
}

void WorkerRunTest::versionGatePasses_data() {
  QTest::addColumn<QByteArray>("record");
  QTest::newRow("digit 2") << QByteArray("NES_PCB02_FW302");
  QTest::newRow("digit 9") << QByteArray("NES_PCB02_FW309");
  QTest::newRow("another tag") << QByteArray("NES_PCB03_FW100");
}

void WorkerRunTest::versionGatePasses() {
  QFETCH(QByteArray, record);
  StaticReader device(record);
  device.attach();
  FamicomThread worker;
  request(worker, DumpRom, device.writeScript("dump.nut", kDumpScript), device.path("out.nes"), 0x4000, 0, 0);
  RunRecorder recorder(worker);
  const QStringList events = RunRecorder::withoutTransferProgress(recorder.run());
  QCOMPARE(events.mid(0, 4), (QStringList{"log:Reader in use: " + device.root(), "log:Current version is: " + QString::fromLatin1(record),
                                          "log:Start dump PRG...", "log:Dump PRG finish."}));
  QCOMPARE(events.mid(events.size() - 2), (QStringList{"progress:1/1", "error:1"}));
}

void WorkerRunTest::dumpWritesHeaderPrgAndChr() {
  StaticReader device;
  device.attach();
  FamicomThread worker;
  request(worker, DumpRom, device.writeScript("dump.nut", kDumpScript), device.path("out.nes"), 0x8000, 0x2000, 0);
  worker.mapperNumber = 0x47;
  worker.mirroring = 2;
  RunRecorder recorder(worker);
  const QStringList events = recorder.run();
  QCOMPARE(events.mid(events.size() - 2), (QStringList{"progress:1/1", "error:1"}));
  QVERIFY(events.contains("progress:32768/32768"));
  QVERIFY(events.contains("progress:8192/8192"));

  const QByteArray image = readAll(device.path("out.nes"));
  QCOMPARE(image.size(), 16 + 0x8000 + 0x2000);
  QCOMPARE(image.left(8), QByteArray("NES\x1a\x02\x01\x71\x40", 8));
  QCOMPARE(image.mid(8, 8), QByteArray(8, '\0'));
  for (int i = 0; i < 0x8000; ++i) {
    if (uint8_t(image[16 + i]) != StaticReader::busByte(0x8000 + i)) QFAIL(qPrintable(QString("PRG byte %1").arg(i)));
  }
  for (int i = 0; i < 0x2000; ++i) {
    if (uint8_t(image[16 + 0x8000 + i]) != StaticReader::busByte(i)) QFAIL(qPrintable(QString("CHR byte %1").arg(i)));
  }
  QVERIFY(worker.dataBuffer.empty());
}

void WorkerRunTest::readRamWritesExactlyTheRam() {
  StaticReader device;
  device.attach();
  FamicomThread worker;
  request(worker, ReadRam, device.writeScript("ram.nut", kRamScript), device.path("out.sav"), 0x8000, 0, 0x2000);
  RunRecorder recorder(worker);
  const QStringList events = recorder.run();
  QCOMPARE(events.mid(events.size() - 2), (QStringList{"progress:1/1", "error:1"}));
  const QByteArray ram = readAll(device.path("out.sav"));
  QCOMPARE(ram.size(), 0x2000);
  for (int i = 0; i < 0x2000; ++i) {
    if (uint8_t(ram[i]) != StaticReader::busByte(0x6000 + i)) QFAIL(qPrintable(QString("RAM byte %1").arg(i)));
  }
}

void WorkerRunTest::incompleteReadsSaveNothing_data() {
  QTest::addColumn<int>("operation");
  QTest::addColumn<QByteArray>("script");
  QTest::addColumn<int>("prg");
  QTest::addColumn<int>("chr");
  QTest::addColumn<int>("ram");
  QTest::addColumn<QString>("line");
  const QString dumpLine =
      "Dump incomplete: fewer bytes were read than the sizes ask for. Nothing was saved.";
  QTest::newRow("PRG read half") << int(DumpRom)
                                 << QByteArray("function cpu_dump(d, s, a) { cpu_read(d, 0x8000, s / 2); }\n")
                                 << 0x8000 << 0 << 0 << dumpLine;
  // The good CHR dump decides the script result, but the PRG never arrived.
  QTest::newRow("PRG entry point fails, CHR good")
      << int(DumpRom)
      << QByteArray("function cpu_dump(d, s, a) { throw \"bus\"; }\n"
                    "function ppu_dump(d, s, a) { ppu_read(d, 0, s); }\n")
      << 0x8000 << 0x2000 << 0 << dumpLine;
  QTest::newRow("CHR read half") << int(DumpRom)
                                 << QByteArray("function cpu_dump(d, s, a) { cpu_read(d, 0x8000, s); }\n"
                                               "function ppu_dump(d, s, a) { ppu_read(d, 0, s / 2); }\n")
                                 << 0x8000 << 0x2000 << 0 << dumpLine;
  QTest::newRow("RAM smaller than the size set")
      << int(ReadRam) << kRamScript << 0x8000 << 0 << 0x4000
      << QString("Read incomplete: the mapper script reads 8192 of the 16384 bytes of the RAM size chosen; the "
                 "cartridge's RAM is probably smaller. Nothing was saved.");
}

void WorkerRunTest::incompleteReadsSaveNothing() {
  QFETCH(int, operation);
  QFETCH(QByteArray, script);
  QFETCH(int, prg);
  QFETCH(int, chr);
  QFETCH(int, ram);
  QFETCH(QString, line);
  StaticReader device;
  device.attach();
  FamicomThread worker;
  request(worker, operation, device.writeScript("short.nut", script), device.path("out.bin"), prg, chr, ram);
  RunRecorder recorder(worker);
  const QStringList events = recorder.run();
  QCOMPARE(events.mid(events.size() - 3), (QStringList{"log:" + line, "progress:1/1", "error:0"}));
  QVERIFY(!QFile::exists(device.path("out.bin")));
}

void WorkerRunTest::writeRamSendsTheFirstRamSizeBytes() {
  StaticReader device;
  device.attach();
  // The plain-file reader keeps no RAM: it reads back its fixed pattern, so a
  // save holding that pattern is the one that reads back as written.
  QByteArray save(0x2000 + 100, '\x77');  // longer than the RAM: the rest is not used
  for (int i = 0; i < 0x2000; ++i) save[i] = char(StaticReader::busByte(0x6000 + i));
  writeFile(device.path("in.sav"), save);
  FamicomThread worker;
  request(worker, WriteRam, device.writeScript("ram.nut", kRamScript), device.path("in.sav"), 0x8000, 0, 0x2000);
  RunRecorder recorder(worker);
  const QStringList events = recorder.run();
  QCOMPARE(events.mid(events.size() - 3),
           (QStringList{"log:The save read back equals the file.", "progress:1/1", "error:1"}));
  QVERIFY(events.contains("progress:8192/8208"));
}

void WorkerRunTest::failedSaveLeavesTheExistingFile() {
  StaticReader device;
  device.attach();
  const QByteArray old = "an earlier dump that must survive";
  writeFile(device.path("out.nes"), old);
  writeFile(device.path("out.sav"), old);
  writeFile(device.path("in.sav"), QByteArray(0x2000, '\x77'));

  // Files may not grow past 4 KiB for the time of the runs, so writing the
  // output (or, for Write RAM, the cartridge's save kept beside the file)
  // fails part way.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  limited.rlim_cur = 4096;
  QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);

  QStringList dumpEvents;
  QStringList ramEvents;
  QStringList writeEvents;
  {
    FamicomThread worker;
    request(worker, DumpRom, device.writeScript("dump.nut", kDumpScript), device.path("out.nes"), 0x8000, 0x2000, 0);
    RunRecorder recorder(worker);
    dumpEvents = RunRecorder::withoutTransferProgress(recorder.run());
    request(worker, ReadRam, device.writeScript("ram.nut", kRamScript), device.path("out.sav"), 0x8000, 0, 0x2000);
    ramEvents = RunRecorder::withoutTransferProgress(recorder.run());
    request(worker, WriteRam, device.path("ram.nut"), device.path("in.sav"), 0x8000, 0, 0x2000);
    writeEvents = RunRecorder::withoutTransferProgress(recorder.run());
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  // The system's reason, then the run's line.
  const QString tooLarge = qt_error_string(EFBIG);
  for (const auto& [events, name] : {std::pair{dumpEvents, "out.nes"}, std::pair{ramEvents, "out.sav"}}) {
    const QStringList expected{"log:Cannot save " + QDir::toNativeSeparators(device.path(name)) + ": " + tooLarge + ".",
                               "log:Save file error.", "progress:1/1", "error:0"};
    QVERIFY2(events.mid(events.size() - 4) == expected, qPrintable(events.join(" | ")));
  }
  const QString kept = QDir::toNativeSeparators(device.path("in-cartridge-"));
  const QRegularExpression keptFailure("^log:Cannot save " + QRegularExpression::escape(kept) + "[0-9-]+\\.sav: " +
                                       QRegularExpression::escape(tooLarge) + "\\.$");
  const QString notKept = "log:Could not keep the cartridge's current save in " + kept;
  QVERIFY2(writeEvents.size() >= 4 && keptFailure.match(writeEvents[writeEvents.size() - 4]).hasMatch() &&
               writeEvents[writeEvents.size() - 3].startsWith(notKept),
           qPrintable(writeEvents.join(" | ")));
  QCOMPARE(readAll(device.path("out.nes")), old);
  QCOMPARE(readAll(device.path("out.sav")), old);
  QStringList left = QDir(device.path("")).entryList(QDir::Files);
  left.sort();
  QCOMPARE(left, (QStringList{"dump.nut", "in.sav", "out.nes", "out.sav", "ram.nut"}));
}

void WorkerRunTest::linesAreTranslatedInTheirContexts() {
  ContextTranslator translator;
  QCoreApplication::installTranslator(&translator);
  StaticReader device;
  FamicomThread worker;
  RunRecorder recorder(worker);
  request(worker, DumpRom, device.writeScript("dump.nut", kDumpScript), device.path("out.nes"), 0x4000, 0, 0);
  device.attach(false);
  const QStringList absent = RunRecorder::logLines(recorder.run());
  device.attach();
  const QStringList dumped = RunRecorder::logLines(recorder.run());
  QCoreApplication::removeTranslator(&translator);

  QCOMPARE(absent, QStringList{"[FamicomThread]Can not found Holvin."});
  // The worker's own lines under its class name, the script runner's under
  // the generic context; the version text itself is not translated.
  QCOMPARE(dumped.mid(0, 4), (QStringList{"[FamicomThread]Reader in use: " + device.root(), "[FamicomThread]Current version is: NES_PCB02_FW302",
                                          "[QObject]Start dump PRG...", "[QObject]Dump PRG finish."}));
  // The dump check's lines are the worker's.
  QVERIFY(dumped.size() > 4);
  for (const QString& line : dumped.mid(4)) QVERIFY2(line.startsWith("[FamicomThread]"), qPrintable(line));
}

// The script is compiled before the reader is spoken to, but its top-level
// code runs after the port is initialised, and a script that does not load
// is reported once, after the reader's lines, with nothing read.
void WorkerRunTest::scriptRunsAfterTheReaderAndFailsInPlace_data() {
  QTest::addColumn<QByteArray>("script");
  QTest::addColumn<bool>("result");
  QTest::addColumn<QString>("marker");  // a line that must come once, after the version line
  QTest::newRow("top-level code") << QByteArray("print(\"@top\");\n") + kDumpScript << true << "@top";
  QTest::newRow("does not compile") << QByteArray("function cpu_dump(d, a, b) { cpu_read(d, ; }") << false
                                    << "column";
  QTest::newRow("top level throws") << QByteArray("print(\"@top\"); throw \"no board\";\n") + kDumpScript << false
                                    << "@top";
}

void WorkerRunTest::scriptRunsAfterTheReaderAndFailsInPlace() {
  QFETCH(QByteArray, script);
  QFETCH(bool, result);
  QFETCH(QString, marker);
  StaticReader device;
  device.attach();
  FamicomThread worker;
  request(worker, DumpRom, device.writeScript("dump.nut", script), device.path("out.nes"), 0x4000, 0, 0);
  RunRecorder recorder(worker);
  const QStringList events = recorder.run();
  const QStringList lines = RunRecorder::logLines(events);

  QVERIFY2(lines.size() >= 3, qPrintable(lines.join(" | ")));
  QCOMPARE(lines.mid(0, 2), (QStringList{"Reader in use: " + device.root(), "Current version is: NES_PCB02_FW302"}));
  QCOMPARE(lines.filter(marker).size(), 1);
  int markerAt = 0;
  while (!lines[markerAt].contains(marker)) ++markerAt;
  QVERIFY(markerAt >= 2);
  QCOMPARE(events.last(), result ? QString("error:1") : QString("error:0"));
  if (!result) {
    QCOMPARE(lines.last(), QString("dump core script error\n"));
    QVERIFY(lines.filter("Start dump").isEmpty());
    QVERIFY(!QFile::exists(device.path("out.nes")));
  } else {
    QVERIFY(markerAt < lines.indexOf("Start dump PRG..."));
  }
}

QTEST_GUILESS_MAIN(WorkerRunTest)
#include "worker_run_test.moc"

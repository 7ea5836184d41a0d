// The operation script runner: which entry points each operation calls, the
// log lines around them, the erase wait and its cancel, and which result
// reaches the worker.

#include <QTemporaryDir>
#include <QtTest>

#include "operations/famicom_thread.h"
#include "scripting/operation_script.h"
#include "tests/scripting/fake_bus.h"

namespace {

// Every entry point of a script that reports its calls as "@name size size".
const char* kReportingScript = R"(
function report(name, a, b) { print("@" + name + " " + a + " " + b); }
function cpu_dump(d, a, b) { report("cpu_dump", a, b); }
function ppu_dump(d, a, b) { report("ppu_dump", a, b); }
function cpu_erase(d, a, b) { report("cpu_erase", a, b); }
function ppu_erase(d, a, b) { report("ppu_erase", a, b); }
function cpu_flash(d, a, b) { report("cpu_flash", a, b); }
function ppu_flash(d, a, b) { report("ppu_flash", a, b); }
function ram_dump(d, a, b) { report("ram_dump", a, b); }
)";

struct Run {
  bool result = false;
  QStringList logs;
};

class Runner {
 public:
  explicit Runner(const QString& script) {
    path_ = dir_.filePath("script.nut");
    QFile file(path_);
    if (file.open(QIODevice::WriteOnly)) file.write(script.toUtf8());
    bus.install();
    worker.scriptPath = path_;
    QObject::connect(&worker, &FamicomThread::log, &worker, [this](const QString& line) { logs << line; },
                     Qt::DirectConnection);
  }

  Run run(int operation, int prgSize, int chrSize) {
    worker.operation = operation;
    worker.prgSize = prgSize;
    worker.chrSize = chrSize;
    worker.dataSize = 16 + prgSize + chrSize;
    worker.dataBuffer.assign(static_cast<size_t>(worker.dataSize), 0);
    logs.clear();
    Run run;
    run.result = runOperationScript(&worker);
    run.logs = logs;
    return run;
  }

  FamicomThread worker;
  FakeBus bus;
  QStringList logs;

 private:
  QTemporaryDir dir_;
  QString path_;
};

}  // namespace

class OperationScriptTest : public QObject {
  Q_OBJECT

 private slots:
  void entryPointsAndLines_data();
  void entryPointsAndLines();
  void eraseWaitPollsUntilBlank();
  void cancelDuringTheChrEraseWait();
  void scriptThatDoesNotLoad_data();
  void scriptThatDoesNotLoad();
  void lastDataEntryPointDecides_data();
  void lastDataEntryPointDecides();
  void unknownOperation();
  void aRunIsRefusedBeforeItsFirstStep_data();
  void aRunIsRefusedBeforeItsFirstStep();
};

void OperationScriptTest::entryPointsAndLines_data() {
  QTest::addColumn<int>("operation");
  QTest::addColumn<int>("prg");
  QTest::addColumn<int>("chr");
  QTest::addColumn<QStringList>("lines");

  QTest::newRow("Dump with CHR") << int(DumpRom) << 0x8000 << 0x2000
                                 << QStringList{"Start dump PRG...", "@cpu_dump 32768 32768", "Dump PRG finish.",
                                                "Start dump CHR...", "@ppu_dump 8192 8192", "Dump CHR finish."};
  QTest::newRow("Dump without CHR") << int(DumpRom) << 0x4000 << 0
                                    << QStringList{"Start dump PRG...", "@cpu_dump 16384 16384", "Dump PRG finish."};
  QTest::newRow("Flash with CHR")
      << int(FlashRom) << 0x8000 << 0x2000
      << QStringList{"Start erase PRG...", "@cpu_erase 32768 32768", "Erase PRG finish.",
                     "Start erase CHR...", "@ppu_erase 8192 8192",   "Erase CHR finish.",
                     "Start flash PRG...", "@cpu_flash 32768 32768", "Flash PRG finish.",
                     "Start flash CHR...", "@ppu_flash 8192 8192",   "Flash CHR finish."};
  QTest::newRow("Flash without CHR")
      << int(FlashRom) << 0x20000 << 0
      << QStringList{"Start erase PRG...", "@cpu_erase 131072 131072", "Erase PRG finish.",
                     "Start flash PRG...", "@cpu_flash 131072 131072", "Flash PRG finish."};
  // Both RAM operations hand the script the PRG size, not the RAM size.
  QTest::newRow("Read RAM") << int(ReadRam) << 0x40000 << 0x2000
                            << QStringList{"Start read SRAM...", "@ram_dump 262144 262144", "SRAM read finish."};
  QTest::newRow("Write RAM") << int(WriteRam) << 0x8000 << 0
                             << QStringList{"Start write SRAM...", "@ram_dump 32768 32768", "SRAM write finish."};
}

void OperationScriptTest::entryPointsAndLines() {
  QFETCH(int, operation);
  QFETCH(int, prg);
  QFETCH(int, chr);
  QFETCH(QStringList, lines);
  Runner runner(kReportingScript);
  const Run run = runner.run(operation, prg, chr);
  QVERIFY(run.result);
  QCOMPARE(run.logs, lines);
  if (operation == FlashRom) {
    // One poll each: the fake chip reads blank at once.
    QCOMPARE(runner.bus.cpuProbeReads, 1);
    QCOMPARE(runner.bus.ppuProbeReads, chr ? 1 : 0);
  }
}

void OperationScriptTest::eraseWaitPollsUntilBlank() {
  // No cpu_erase at all: the host still waits on $E000.
  Runner runner("function cpu_flash(d, a, b) { print(\"@cpu_flash\"); } function cpu_dump(d, a, b) {}");
  runner.bus.cpuBusyPolls = 1;
  runner.worker.cancelRequested = 0;
  const Run run = runner.run(FlashRom, 0x8000, 0);
  QVERIFY(run.result);
  QCOMPARE(runner.bus.cpuProbeReads, 2);
  QCOMPARE(run.logs, (QStringList{"Start erase PRG...", "Erase PRG finish.", "Start flash PRG...", "@cpu_flash",
                                  "Flash PRG finish."}));

  // A probe that reads blank at once never looks at the cancel flag.
  Runner early(kReportingScript);
  early.worker.cancelRequested = 1;
  QVERIFY(early.run(FlashRom, 0x8000, 0).result);
  QCOMPARE(early.bus.cpuProbeReads, 1);
}

void OperationScriptTest::cancelDuringTheChrEraseWait() {
  Runner runner(kReportingScript);
  runner.bus.ppuBusyPolls = 1000000;  // the CHR chip never finishes
  runner.worker.cancelRequested = 1;
  const Run run = runner.run(FlashRom, 0x8000, 0x2000);
  QVERIFY(!run.result);
  QCOMPARE(run.logs, (QStringList{"Start erase PRG...", "@cpu_erase 32768 32768", "Erase PRG finish.",
                                  "Start erase CHR...", "@ppu_erase 8192 8192"}));
  QCOMPARE(runner.bus.ppuProbeReads, 1);
}

void OperationScriptTest::scriptThatDoesNotLoad_data() {
  QTest::addColumn<QString>("script");
  QTest::newRow("error in top-level code") << QString("print(\"@top\"); throw \"no board\";\n") +
                                                  kReportingScript;
  QTest::newRow("does not compile") << QString("function cpu_dump(d, a, b) { cpu_read(d, ; }");
}

void OperationScriptTest::scriptThatDoesNotLoad() {
  QFETCH(QString, script);
  Runner runner(script);
  const Run run = runner.run(DumpRom, 0x8000, 0x2000);
  QVERIFY(!run.result);
  QVERIFY(!run.logs.isEmpty());
  QCOMPARE(run.logs.last(), QString("dump core script error\n"));
  // No entry point ran and no step line was written.
  for (const QString& line : run.logs) {
    QVERIFY2(!line.startsWith("Start") && !line.startsWith("@cpu_dump"), qPrintable(line));
  }
  QVERIFY(runner.bus.blocks.empty());

  // A script file that is not there.
  runner.worker.scriptPath = "/nonexistent/mapper/999.nut";
  const Run missing = runner.run(DumpRom, 0x8000, 0);
  QVERIFY(!missing.result);
  QCOMPARE(missing.logs.last(), QString("dump core script error\n"));
}

void OperationScriptTest::lastDataEntryPointDecides_data() {
  QTest::addColumn<int>("operation");
  QTest::addColumn<int>("chr");
  QTest::addColumn<QString>("script");
  QTest::addColumn<bool>("result");
  QTest::addColumn<QStringList>("lines");

  QTest::newRow("failed cpu_dump, good ppu_dump")
      << int(DumpRom) << 0x2000
      << "function cpu_dump(d, a, b) { throw \"bad\"; } function ppu_dump(d, a, b) {}" << true << QStringList();
  QTest::newRow("good cpu_dump, failed ppu_dump")
      << int(DumpRom) << 0x2000 << "function cpu_dump(d, a, b) {} function ppu_dump(d, a, b) { cpu_read(d); }"
      << false << QStringList();
  QTest::newRow("failed cpu_dump without CHR") << int(DumpRom) << 0 << "function cpu_dump(d, a, b) { throw 1; }"
                                               << false << QStringList();
  // Erase results do not count; the flash entry points do.
  QTest::newRow("failed erases, good flashes")
      << int(FlashRom) << 0x2000
      << "function cpu_erase(d, a, b) { throw 1; } function ppu_erase(d, a, b) { throw 2; }"
         "function cpu_flash(d, a, b) {} function ppu_flash(d, a, b) {}"
         "function cpu_dump(d, a, b) {} function ppu_dump(d, a, b) {}"
      << true << QStringList();
  QTest::newRow("Write RAM without ram_dump") << int(WriteRam) << 0 << "function cpu_dump(d, a, b) {}" << false
                                              << QStringList{"Start write SRAM...", "SRAM write finish."};
}

void OperationScriptTest::lastDataEntryPointDecides() {
  QFETCH(int, operation);
  QFETCH(int, chr);
  QFETCH(QString, script);
  QFETCH(bool, result);
  QFETCH(QStringList, lines);
  Runner runner(script);
  const Run run = runner.run(operation, 0x8000, chr);
  QCOMPARE(run.result, result);
  if (!lines.isEmpty()) QCOMPARE(run.logs, lines);
  // The line after a step is written whether the call succeeded or not.
  const QString last = run.logs.isEmpty() ? QString() : run.logs.last();
  QVERIFY2(last.endsWith("finish."), qPrintable(last));
}

void OperationScriptTest::unknownOperation() {
  Runner runner(kReportingScript);
  const Run run = runner.run(4, 0x8000, 0);
  QVERIFY(!run.result);
  QCOMPARE(run.logs, QStringList{"Unknow operate!"});
}

// Before the first step: an entry point the operation cannot do without,
// and image_refuses(d, prg_size, chr_size, flashing), which only null passes. No
// step runs after a refusal.
void OperationScriptTest::aRunIsRefusedBeforeItsFirstStep_data() {
  QTest::addColumn<QString>("script");
  QTest::addColumn<int>("operation");
  QTest::addColumn<int>("chr");
  QTest::addColumn<QString>("refusal");  // empty: the steps run

  const QString dump = "function cpu_dump(d, a, b) {} ";
  QTest::newRow("dump: no ppu_dump, CHR asked")
      << dump << int(DumpRom) << 0x2000
      << "The mapper script script.nut has no ppu_dump, so it reads no CHR: its boards keep their graphics in CHR "
         "RAM, which holds nothing to dump. Choose no CHR (NONE) and dump again. Nothing was read.";
  QTest::newRow("dump: no ppu_dump, no CHR") << dump << int(DumpRom) << 0 << QString();
  QTest::newRow("dump: no cpu_dump") << "function ppu_dump(d, a, b) {}" << int(DumpRom) << 0x2000
                                     << "The mapper script script.nut has no cpu_dump, so it cannot read this "
                                        "cartridge. Nothing was read.";
  QTest::newRow("flash: no cpu_dump to read it back")
      << "function cpu_flash(d, a, b) {}" << int(FlashRom) << 0
      << "The mapper script script.nut has no cpu_dump, so what it would write could not be read back and checked. "
         "The cartridge was not touched.";

  const QString sizes =
      QString(kReportingScript) +
      "function image_refuses(d, prg, chr, flashing) { print(\"@sizes \" + prg + \" \" + chr + \" \" + flashing); %1 }";
  QTest::newRow("fits") << sizes.arg("return null;") << int(FlashRom) << 0x2000 << QString();
  QTest::newRow("a reason") << sizes.arg("return \"the board holds 32 KiB\";") << int(FlashRom) << 0x2000
                            << "The mapper script script.nut refuses this image: the board holds 32 KiB. The "
                               "cartridge was not touched.";
  QTest::newRow("no text") << sizes.arg("return false;") << int(FlashRom) << 0x2000
                           << "The mapper script script.nut refuses this image: (no reason given). The cartridge "
                              "was not touched.";
  QTest::newRow("an error") << sizes.arg("throw \"oops\";") << int(FlashRom) << 0x2000
                            << "The mapper script script.nut failed while it checked whether its board holds this "
                               "image. The cartridge was not touched.";
  QTest::newRow("a dump's sizes") << sizes.arg("return \"the board holds 32 KiB\";") << int(DumpRom) << 0x2000
                                  << "The mapper script script.nut refuses these sizes: the board holds 32 KiB. "
                                     "Nothing was read.";
  QTest::newRow("not asked in Read RAM") << sizes.arg("return \"no\";") << int(ReadRam) << 0x2000 << QString();
}

void OperationScriptTest::aRunIsRefusedBeforeItsFirstStep() {
  QFETCH(QString, script);
  QFETCH(int, operation);
  QFETCH(int, chr);
  QFETCH(QString, refusal);
  Runner runner(script);
  const Run run = runner.run(operation, 0x8000, chr);
  QCOMPARE(run.result, refusal.isEmpty());
  if (script.contains("image_refuses")) {
    const QString asked = QString("@sizes 32768 8192 ") + (operation == FlashRom ? "true" : "false");
    QCOMPARE(run.logs.contains(asked), operation != ReadRam);
  }
  if (refusal.isEmpty()) {
    QVERIFY2(run.logs.last().endsWith("finish."), qPrintable(run.logs.join('|')));
  } else {
    QCOMPARE(run.logs.last(), refusal);
    QVERIFY(!run.logs.join('|').contains("Start "));
    QCOMPARE(runner.bus.cpuProbeReads, 0);
  }
}

QTEST_GUILESS_MAIN(OperationScriptTest)
#include "operation_script_test.moc"

// The natives seen from a script: argument rules, the masks, the counters
// and their regions of the data buffer, and print output.

#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <iterator>

#include "device/mailbox_transport.h"
#include "operations/ram_passes.h"
#include "tests/scripting/script_harness.h"

namespace {

const int kPrg = 0x8000;
const int kChr = 0x2000;

QVector<int> flatPairs(const FakeBus& bus) {
  QVector<int> flat;
  for (const auto& call : bus.pairs) {
    for (size_t i = 0; i < call.addresses.size(); ++i) flat << call.addresses[i] << call.values[i];
  }
  return flat;
}

}  // namespace

class NativesTest : public QObject {
  Q_OBJECT

 private slots:
  void pairNatives_data();
  void pairNatives();
  void pairNativeFailsWhenTheWriteFails();
  void blockNativeArguments_data();
  void blockNativeArguments();
  void addressAndLengthMasks_data();
  void addressAndLengthMasks();
  void readsFillTheirRegionInOrder();
  void shortDeliveryAdvancesByWhatArrived();
  void progressIsReportedAtMostOncePerInterval();
  void transfersPastTheirRegionAreRefused_data();
  void transfersPastTheirRegionAreRefused();
  void writeNativesAdvanceByTheLengthAskedFor();
  void serialSaveBytesPassThroughTheRamRegion();
  void ramStoreTakesOnlyBytes_data();
  void ramStoreTakesOnlyBytes();
  void flashConfigureSendsItsFourValues();
  void printIsCutAt1023Bytes();
  void entryPointCalls();
};

void NativesTest::pairNatives_data() {
  QTest::addColumn<int>("operation");
  QTest::addColumn<QString>("statement");
  QTest::addColumn<QString>("outcome");
  QTest::addColumn<QString>("kinds");  // one letter per batch sent
  QTest::addColumn<QVector<int>>("pairs");

  QTest::newRow("one pair") << int(DumpRom) << "cpu_write(d, 0x8000, 0)" << "ok" << "c" << QVector<int>{0x8000, 0};
  QTest::newRow("address alone") << int(DumpRom) << "cpu_write(d, 0x8000)" << "caught:argument number error" << ""
                                 << QVector<int>{};
  QTest::newRow("lone address after a pair is ignored")
      << int(DumpRom) << "cpu_write(d, 0x8000, 0, 0xA000)" << "ok" << "c" << QVector<int>{0x8000, 0};
  QTest::newRow("float value") << int(DumpRom) << "cpu_write(d, 0x8000, 1.0)" << "caught:argument type error" << ""
                               << QVector<int>{};
  QTest::newRow("string address") << int(DumpRom) << "cpu_write(d, \"8000\", 1)" << "caught:argument type error"
                                  << "" << QVector<int>{};
  QTest::newRow("null value") << int(DumpRom) << "cpu_write(d, 0x8000, null)" << "caught:argument type error" << ""
                              << QVector<int>{};
  QTest::newRow("values go out unmasked")
      << int(DumpRom) << "cpu_write(d, 0x1FFFF, 0x1AB)" << "ok" << "c" << QVector<int>{0x1FFFF, 0x1AB};
  QTest::newRow("d is not looked at") << int(DumpRom) << "cpu_write(0, 0x8000, 5)" << "ok" << "c"
                                      << QVector<int>{0x8000, 5};
  QVector<int> ten;
  QString call = "cpu_write(d";
  for (int i = 0; i < 10; ++i) {
    ten << 0x8000 + i << i;
    call += QString(", %1, %2").arg(0x8000 + i).arg(i);
  }
  QTest::newRow("eleventh pair is not read") << int(DumpRom) << call + ", 1.5, \"x\")" << "ok" << "c" << ten;
  QTest::newRow("cpu_write_flash") << int(FlashRom) << "cpu_write_flash(d, 0xD555, 0xAA, 0xAAAA, 0x55)" << "ok"
                                   << "f" << QVector<int>{0xD555, 0xAA, 0xAAAA, 0x55};
  QTest::newRow("ppu_write") << int(FlashRom) << "ppu_write(d, 0x1555, 0xAA)" << "ok" << "p"
                             << QVector<int>{0x1555, 0xAA};
  QTest::newRow("ppu_write in Dump ROM") << int(DumpRom) << "ppu_write(d, 0x0000, 0x00, 0x0400, 0xFF)" << "ok"
                                         << "p" << QVector<int>{0x0000, 0x00, 0x0400, 0xFF};
  QTest::newRow("cpu_write in Write RAM") << int(WriteRam) << "cpu_write(d, 0xA001, 0x80)" << "ok" << "c"
                                          << QVector<int>{0xA001, 0x80};
}

void NativesTest::pairNatives() {
  QFETCH(int, operation);
  QFETCH(QString, statement);
  QFETCH(QString, outcome);
  QFETCH(QString, kinds);
  QFETCH(QVector<int>, pairs);
  ScriptHarness h(operation, kPrg, kChr, 16 + kPrg + kChr);
  QCOMPARE(h.attempt(statement), outcome);
  QString sent;
  for (const auto& c : h.bus.pairs) sent += QChar(c.kind);
  QCOMPARE(sent, kinds);
  QCOMPARE(flatPairs(h.bus), pairs);
  QVERIFY(h.progress.isEmpty());  // pair natives report no progress
}

void NativesTest::pairNativeFailsWhenTheWriteFails() {
  ScriptHarness h(DumpRom, kPrg, kChr, 16 + kPrg + kChr);
  h.bus.writeResult = 0;
  QVERIFY(h.attempt("cpu_write(d, 0x8000, 0)").startsWith("caught:"));
  QVERIFY(h.call("cpu_write(d, 0x8000, 0);") < 0);
}

void NativesTest::blockNativeArguments_data() {
  QTest::addColumn<QString>("statement");
  QTest::addColumn<QString>("outcome");
  QTest::newRow("length missing") << "cpu_read(d, 0x8000)" << "caught:argument number error";
  QTest::newRow("float length") << "cpu_read(d, 0x8000, 1.5)" << "caught:argument type error";
  QTest::newRow("string address") << "ppu_read(d, \"0\", 16)" << "caught:argument type error";
  QTest::newRow("integer for d") << "cpu_read(0, 0x8000, 16)" << "caught:1st argument must be d (userpointer)";
  QTest::newRow("null for d") << "ppu_read(null, 0, 16)" << "caught:1st argument must be d (userpointer)";
  // The values are checked before d.
  QTest::newRow("bad value and bad d") << "cpu_read(0, 0x8000, 1.5)" << "caught:argument type error";
}

void NativesTest::blockNativeArguments() {
  QFETCH(QString, statement);
  QFETCH(QString, outcome);
  ScriptHarness h(DumpRom, kPrg, kChr, 16 + kPrg + kChr);
  QCOMPARE(h.attempt(statement), outcome);
  QVERIFY(h.bus.blocks.empty());
  QCOMPARE(h.worker.cpuDone, 0);
  QCOMPARE(h.worker.ppuDone, 0);
}

void NativesTest::addressAndLengthMasks_data() {
  QTest::addColumn<int>("operation");
  QTest::addColumn<QString>("statement");
  QTest::addColumn<QString>("kind");
  QTest::addColumn<uint>("address");
  QTest::addColumn<uint>("length");
  QTest::newRow("cpu_read keeps 16 address bits") << int(DumpRom) << "cpu_read(d, 0x18000, 0x100)" << "c" << 0x8000u
                                                  << 0x100u;
  QTest::newRow("ppu_read keeps 14 address bits") << int(DumpRom) << "ppu_read(d, 0x5000, 0x100)" << "p" << 0x1000u
                                                  << 0x100u;
  QTest::newRow("length 0x10000 becomes 0") << int(DumpRom) << "cpu_read(d, 0x8000, 0x10000)" << "c" << 0x8000u
                                            << 0u;
  QTest::newRow("prg_flash keeps 16 address bits") << int(FlashRom) << "prg_flash(d, 0x18000, 0x10)" << "P"
                                                   << 0x8000u << 0x10u;
  QTest::newRow("chr_flash keeps 16 address bits, not 14") << int(FlashRom) << "chr_flash(d, 0x15000, 0x10)" << "C"
                                                           << 0x5000u << 0x10u;
  QTest::newRow("Write RAM passes the address unmasked") << int(WriteRam) << "ram_read_write(d, 0x16000, 0x10)"
                                                         << "r" << 0x16000u << 0x10u;
}

void NativesTest::addressAndLengthMasks() {
  QFETCH(int, operation);
  QFETCH(QString, statement);
  QFETCH(QString, kind);
  QFETCH(uint, address);
  QFETCH(uint, length);
  const int buffer = operation == WriteRam ? 0x2000 : 16 + kPrg + kChr;
  ScriptHarness h(operation, kPrg, kChr, buffer);
  if (operation == WriteRam) h.worker.dataSize = 0x2000 + 16;
  QCOMPARE(h.attempt(statement), QString("ok"));
  QCOMPARE(h.bus.blocks.size(), size_t(1));
  QCOMPARE(QString(QChar(h.bus.blocks[0].kind)), kind);
  QCOMPARE(h.bus.blocks[0].address, address);
  QCOMPARE(h.bus.blocks[0].length, length);
}

void NativesTest::readsFillTheirRegionInOrder() {
  ScriptHarness h(DumpRom, kPrg, kChr, 16 + kPrg + kChr);
  QCOMPARE(h.call("cpu_read(d, 0x8000, 0x4000); cpu_read(d, 0xC000, 0x4000); ppu_read(d, 0x0000, 0x2000);"),
           SQInteger(0));
  QCOMPARE(h.progress, (QList<QPair<int, int>>{{0x4000, kPrg}, {0x8000, kPrg}, {0x2000, kChr}}));
  const auto& buffer = h.worker.dataBuffer;
  for (int i = 0; i < 16; ++i) QCOMPARE(buffer[i], uint8_t(0));  // the header is the worker's
  for (int i = 0; i < kPrg; i += 97) QCOMPARE(buffer[16 + i], FakeBus::byteAt('c', 0x8000 + i));
  for (int i = 0; i < kChr; i += 31) QCOMPARE(buffer[16 + kPrg + i], FakeBus::byteAt('p', i));
  QCOMPARE(h.worker.cpuDone, kPrg);
  QCOMPARE(h.worker.ppuDone, kChr);
}

void NativesTest::shortDeliveryAdvancesByWhatArrived() {
  ScriptHarness h(DumpRom, kPrg, kChr, 16 + kPrg + kChr);
  h.bus.readShortBy = 0x10;
  QCOMPARE(h.call("cpu_read(d, 0x8000, 0x100); cpu_read(d, 0x9000, 0x100);"), SQInteger(0));
  QCOMPARE(h.worker.cpuDone, 0x1E0);
  // The second read lands right after the bytes that arrived.
  QCOMPARE(h.worker.dataBuffer[16 + 0xF0], FakeBus::byteAt('c', 0x9000));
  QCOMPARE(h.progress.last(), qMakePair(0x1E0, kPrg));
}

void NativesTest::progressIsReportedAtMostOncePerInterval() {
  // An interval no test run reaches: the first report of the run and the
  // end of each chip go out, the transfers in between do not.
  {
    ScriptHarness h(DumpRom, kPrg, kChr, 16 + kPrg + kChr);
    h.worker.progressIntervalMs = 3600 * 1000;
    QCOMPARE(h.call("for (local a = 0x8000; a < 0x10000; a += 0x1000) cpu_read(d, a, 0x1000);"
                    "ppu_read(d, 0x0000, 0x1000); ppu_read(d, 0x1000, 0x1000);"),
             SQInteger(0));
    QCOMPARE(h.progress, (QList<QPair<int, int>>{{0x1000, kPrg}, {kPrg, kPrg}, {kChr, kChr}}));
  }
  {
    // Write RAM counts against the image plus 16; the image's end is its end.
    ScriptHarness h(WriteRam, kPrg, 0, 0x2000);
    h.worker.dataSize = 0x2010;
    h.worker.progressIntervalMs = 3600 * 1000;
    QCOMPARE(h.call("for (local a = 0x6000; a < 0x8000; a += 0x400) ram_read_write(d, a, 0x400);"), SQInteger(0));
    QCOMPARE(h.progress, (QList<QPair<int, int>>{{0x400, 0x2010}, {0x2000, 0x2010}}));
  }
}

void NativesTest::transfersPastTheirRegionAreRefused_data() {
  QTest::addColumn<int>("operation");
  QTest::addColumn<int>("prg");
  QTest::addColumn<int>("chr");
  QTest::addColumn<int>("buffer");
  QTest::addColumn<QString>("fits");     // a transfer that still fits
  QTest::addColumn<QString>("refused");  // the next one, which does not
  QTest::addColumn<QString>("region");

  QTest::newRow("cpu_read past the PRG") << int(DumpRom) << 0x4000 << kChr << 16 + 0x4000 + kChr
                                         << "cpu_read(d, 0x8000, 0x4000)" << "cpu_read(d, 0xC000, 1)" << "PRG";
  QTest::newRow("ppu_read past the CHR") << int(DumpRom) << kPrg << kChr << 16 + kPrg + kChr
                                         << "ppu_read(d, 0, 0x1000)" << "ppu_read(d, 0x1000, 0x1001)" << "CHR";
  QTest::newRow("ppu_read with no CHR") << int(DumpRom) << kPrg << 0 << 16 + kPrg << "ppu_read(d, 0, 0)"
                                        << "ppu_read(d, 0, 1)" << "CHR";
  // A .nes whose header counts 32 KiB of PRG while the file holds 16 KiB.
  QTest::newRow("prg_flash past the file's end") << int(FlashRom) << 0x8000 << 0 << 16 + 0x4000
                                                 << "prg_flash(d, 0x8000, 0x4000)" << "prg_flash(d, 0xC000, 0x10)"
                                                 << "PRG";
  // Writing on past the chip starts over at its beginning, but one transfer
  // never wraps within itself.
  QTest::newRow("prg_flash across the chip's end") << int(FlashRom) << 0x4000 << 0 << 16 + 0x4000
                                                   << "prg_flash(d, 0x8000, 0x3000)" << "prg_flash(d, 0xB000, 0x2000)"
                                                   << "PRG";
  QTest::newRow("chr_flash beyond a file without CHR") << int(FlashRom) << 0x4000 << 0x2000 << 16 + 0x4000
                                                       << "prg_flash(d, 0x8000, 0x4000)" << "chr_flash(d, 0, 1)"
                                                       << "CHR";
  QTest::newRow("Read RAM past the RAM") << int(ReadRam) << kPrg << 0 << 16 + 0x2000
                                         << "ram_read_write(d, 0x6000, 0x1000)"
                                         << "ram_read_write(d, 0x7000, 0x1001)" << "RAM";
  QTest::newRow("Write RAM past the image") << int(WriteRam) << kPrg << 0 << 0x2000
                                            << "ram_read_write(d, 0x6000, 0x2000)"
                                            << "ram_read_write(d, 0x8000, 1)" << "RAM";
  QTest::newRow("Write RAM with a length near the integer limit")
      << int(WriteRam) << kPrg << 0 << 0x2000 << "ram_read_write(d, 0x6000, 0)"
      << "ram_read_write(d, 0x6000, 0x7FFFFFFFFFFFFFFF)" << "RAM";
  QTest::newRow("ram_store past the RAM") << int(ReadRam) << kPrg << 0 << 16 + 0x100 << "ram_store(d, array(0x100, 7))"
                                         << "ram_store(d, [1])" << "RAM";
  QTest::newRow("ram_take past the image") << int(WriteRam) << kPrg << 0 << 0x100 << "ram_take(d, 0x100)"
                                           << "ram_take(d, 1)" << "RAM";
  QTest::newRow("Write RAM with a negative length") << int(WriteRam) << kPrg << 0 << 0x2000
                                                    << "ram_read_write(d, 0x6000, 0)"
                                                    << "ram_read_write(d, 0x6000, -1)" << "";
}

void NativesTest::transfersPastTheirRegionAreRefused() {
  QFETCH(int, operation);
  QFETCH(int, prg);
  QFETCH(int, chr);
  QFETCH(int, buffer);
  QFETCH(QString, fits);
  QFETCH(QString, refused);
  QFETCH(QString, region);
  ScriptHarness h(operation, prg, chr, buffer);
  if (operation == WriteRam) h.worker.dataSize = buffer + 16;
  for (int i = 0; i < buffer; ++i) h.worker.dataBuffer[i] = uint8_t(i * 5);

  QCOMPARE(h.attempt(fits), QString("ok"));
  const size_t calls = h.bus.blocks.size();
  const int cpuDone = h.worker.cpuDone;
  const int ppuDone = h.worker.ppuDone;
  const auto before = h.worker.dataBuffer;
  const QString outcome = h.attempt(refused);
  QVERIFY2(outcome.startsWith("caught:"), qPrintable(outcome));
  if (!region.isEmpty()) QVERIFY2(outcome.contains(region + " region"), qPrintable(outcome));
  // Nothing moved: no bus call, counters and buffer as they were.
  QCOMPARE(h.bus.blocks.size(), calls);
  QCOMPARE(h.worker.cpuDone, cpuDone);
  QCOMPARE(h.worker.ppuDone, ppuDone);
  QVERIFY(h.worker.dataBuffer == before);
}

void NativesTest::writeNativesAdvanceByTheLengthAskedFor() {
  {
    ScriptHarness h(FlashRom, kPrg, kChr, 16 + kPrg + kChr);
    for (int i = 0; i < 16 + kPrg + kChr; ++i) h.worker.dataBuffer[i] = uint8_t(i * 3 + 1);
    h.bus.writeResult = 0;  // failures of the flash writes are not noticed
    QCOMPARE(h.call("prg_flash(d, 0x8000, 0x100); prg_flash(d, 0x8100, 0x100); chr_flash(d, 0, 0x80);"),
             SQInteger(0));
    QCOMPARE(h.worker.cpuDone, 0x200);
    QCOMPARE(h.worker.ppuDone, 0x80);
    QCOMPARE(h.progress, (QList<QPair<int, int>>{{0x100, kPrg}, {0x200, kPrg}, {0x80, kChr}}));
    // Each call takes the next bytes of its region.
    QCOMPARE(h.bus.blocks[1].data.front(), uint8_t((16 + 0x100) * 3 + 1));
    QCOMPARE(h.bus.blocks[2].data.front(), uint8_t((16 + kPrg) * 3 + 1));
  }
  {
    // A chip larger than the file's: writing on past the file's PRG takes
    // it again from its start, and the progress stays at the whole.
    ScriptHarness h(FlashRom, 0x4000, 0, 16 + 0x4000);
    for (int i = 0; i < 16 + 0x4000; ++i) h.worker.dataBuffer[i] = uint8_t(i * 7 + 3);
    QCOMPARE(h.call("prg_flash(d, 0x8000, 0x4000); prg_flash(d, 0xC000, 0x2000); prg_flash(d, 0xE000, 0x2000);"),
             SQInteger(0));
    QCOMPARE(h.worker.cpuDone, 0x8000);
    QCOMPARE(h.bus.blocks.size(), size_t(3));
    const std::vector<uint8_t> prg(h.worker.dataBuffer.begin() + 16, h.worker.dataBuffer.end());
    QVERIFY(h.bus.blocks[0].data == prg);
    QVERIFY(h.bus.blocks[1].data == std::vector<uint8_t>(prg.begin(), prg.begin() + 0x2000));
    QVERIFY(h.bus.blocks[2].data == std::vector<uint8_t>(prg.begin() + 0x2000, prg.end()));
    QCOMPARE(h.progress, (QList<QPair<int, int>>{{0x4000, 0x4000}, {0x4000, 0x4000}, {0x4000, 0x4000}}));
  }
  {
    ScriptHarness h(WriteRam, kPrg, 0, 0x2000);
    h.worker.dataSize = 0x2010;
    for (int i = 0; i < 0x2000; ++i) h.worker.dataBuffer[i] = uint8_t(i ^ 0xA5);
    QCOMPARE(h.call("ram_read_write(d, 0x6000, 0x1000); ram_read_write(d, 0x7000, 0x1000);"), SQInteger(0));
    QCOMPARE(h.progress, (QList<QPair<int, int>>{{0x1000, 0x2010}, {0x2000, 0x2010}}));
    // The .sav image is taken from byte 0, with no 16-byte lead.
    QCOMPARE(h.bus.blocks[0].data.front(), uint8_t(0xA5));
    QCOMPARE(h.bus.blocks[1].data.front(), uint8_t(0x1000 ^ 0xA5));
  }
  {
    // Read RAM stores like cpu_read: from byte 16, progress against the PRG size.
    ScriptHarness h(ReadRam, kPrg, 0, 16 + 0x2000);
    QCOMPARE(h.call("ram_read_write(d, 0x6000, 0x2000);"), SQInteger(0));
    QCOMPARE(h.progress, (QList<QPair<int, int>>{{0x2000, kPrg}}));
    QCOMPARE(h.worker.dataBuffer[16], FakeBus::byteAt('c', 0x6000));
  }
}

// ram_store and ram_take: bytes a script moves bit by bit (a serial EEPROM)
// go through the RAM region like ram_read_write's, with no bus transfer.
void NativesTest::serialSaveBytesPassThroughTheRamRegion() {
  {
    ScriptHarness h(ReadRam, kPrg, 0, 16 + 4);
    QCOMPARE(h.call("ram_store(d, [0, 0]); ram_store(d, [0xFF, 0x12]);"), SQInteger(0));
    QCOMPARE(h.worker.cpuDone, 4);
    QCOMPARE(h.progress, (QList<QPair<int, int>>{{2, kPrg}, {4, kPrg}}));
    QCOMPARE(std::vector<uint8_t>(h.worker.dataBuffer.begin() + 16, h.worker.dataBuffer.end()),
             (std::vector<uint8_t>{0, 0, 0xFF, 0x12}));
    QVERIFY(h.bus.blocks.empty());
    // A chip that holds zeros is not an empty bus (which shows the address's
    // high byte): the bytes count as coming from $FFxx.
    const std::vector<uint8_t> zeros(2, 0);
    QVERIFY(!looksLikeEmptyBus(zeros, std::vector<uint16_t>(h.worker.ramAddresses.begin(), h.worker.ramAddresses.begin() + 2)));
  }
  {
    ScriptHarness h(WriteRam, kPrg, 0, 3);
    h.worker.dataSize = 3 + 16;
    h.worker.dataBuffer = {0x10, 0x20, 0x30};
    QCOMPARE(h.call("local a = ram_take(d, 2); local b = ram_take(d, 1);"
                    "print(a.len() + \":\" + a[0] + \",\" + a[1] + \",\" + b[0]);"),
             SQInteger(0));
    QCOMPARE(h.logs, QStringList{"2:16,32,48"});
    QCOMPARE(h.progress, (QList<QPair<int, int>>{{2, 19}, {3, 19}}));
    QVERIFY(h.bus.blocks.empty());
  }
}

void NativesTest::ramStoreTakesOnlyBytes_data() {
  QTest::addColumn<int>("operation");
  QTest::addColumn<QString>("statement");
  QTest::addColumn<QString>("outcome");
  QTest::newRow("a value above 255") << int(ReadRam) << "ram_store(d, [1, 256])"
                                     << "caught:ram_store takes an array of bytes (0..255)";
  QTest::newRow("a negative value") << int(ReadRam) << "ram_store(d, [-1])"
                                    << "caught:ram_store takes an array of bytes (0..255)";
  QTest::newRow("a float") << int(ReadRam) << "ram_store(d, [1.0])"
                           << "caught:ram_store takes an array of bytes (0..255)";
  QTest::newRow("no array") << int(ReadRam) << "ram_store(d, 5)" << "caught:argument type error";
  QTest::newRow("nothing to store") << int(ReadRam) << "ram_store(d)" << "caught:argument number error";
  QTest::newRow("integer for d") << int(ReadRam) << "ram_store(0, [1])"
                                 << "caught:1st argument must be d (userpointer)";
  QTest::newRow("take a float length") << int(WriteRam) << "ram_take(d, 1.0)" << "caught:argument type error";
  QTest::newRow("take a negative length") << int(WriteRam) << "ram_take(d, -1)"
                                          << "caught:transfer length -1 is negative";
  QTest::newRow("store in Write RAM") << int(WriteRam) << "ram_store(d, [1])" << "caught:the index 'ram_store' does not exist";
  QTest::newRow("take in Read RAM") << int(ReadRam) << "ram_take(d, 1)" << "caught:the index 'ram_take' does not exist";
}

void NativesTest::ramStoreTakesOnlyBytes() {
  QFETCH(int, operation);
  QFETCH(QString, statement);
  QFETCH(QString, outcome);
  ScriptHarness h(operation, kPrg, 0, operation == ReadRam ? 16 + 0x100 : 0x100);
  QCOMPARE(h.attempt(statement), outcome);
  QCOMPARE(h.worker.cpuDone, 0);
  QVERIFY(h.progress.isEmpty());
}

void NativesTest::flashConfigureSendsItsFourValues() {
  QTemporaryDir drive;
  QVERIFY(drive.isValid());
  deviceRoot = drive.path().toStdString();
  ScriptHarness h(FlashRom, kPrg, kChr, 16 + kPrg + kChr);
  QCOMPARE(h.attempt("flash_configure(d, 0xD555, 0xAAAA, 0x1555)"), QString("caught:argument number error"));
  QCOMPARE(h.attempt("flash_configure(d, 0xD555, 0xAAAA, 0x1555, 0.5)"), QString("caught:argument type error"));
  QVERIFY(!QFile::exists(drive.filePath("CMD.CMD")));
  QCOMPARE(h.attempt("flash_configure(0, 0x1D555, 0xAAAA, 0x1555, 0x0AAA)"), QString("ok"));
  std::ifstream file(drive.filePath("CMD.CMD").toStdString(), std::ios::binary);
  const std::vector<uint8_t> sector((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  QCOMPARE(sector.size(), size_t(512));
  QCOMPARE(sector[1], uint8_t(0x0E));
  QCOMPARE(sector[2], uint8_t(0x0B));
  const int expected[4] = {0xD555, 0xAAAA, 0x1555, 0x0AAA};
  for (int i = 0; i < 4; ++i) QCOMPARE(sector[12 + 4 * i] | (sector[13 + 4 * i] << 8), expected[i]);
  deviceRoot.clear();
}

void NativesTest::printIsCutAt1023Bytes() {
  ScriptHarness h(DumpRom, kPrg, kChr, 16 + kPrg + kChr);
  h.call("local s = \"\"; for (local i = 0; i < 200; i++) s += \"0123456789\"; print(s);");
  QCOMPARE(h.logs.size(), 1);
  QCOMPARE(h.logs[0].size(), 1023);
  QVERIFY(h.logs[0].startsWith("0123456789"));
  h.logs.clear();
  h.call("print(\"two\\nlines\\n\");");
  QCOMPARE(h.logs, QStringList{"two\nlines\n"});  // no newline added or removed
}

void NativesTest::entryPointCalls() {
  ScriptHarness h(DumpRom, kPrg, kChr, 16 + kPrg + kChr);
  const SQInteger top = sq_gettop(h.v);
  QCOMPARE(callEntryPoint(h.v, "no_such_function", &h.worker, 2, 1, 2), SQInteger(-1));
  QVERIFY(h.logs.isEmpty());
  QCOMPARE(sq_gettop(h.v), top);

  const QByteArray source =
      "function probe(d, a, b) { print(typeof d + \" \" + a + \" \" + b + \" \" + (this == getroottable())); }\n"
      "function broken(d, a, b) { throw \"broken on purpose\"; }\n";
  QVERIFY(SQ_SUCCEEDED(sq_compilebuffer(h.v, source.constData(), source.size(), "entry", SQTrue)));
  sq_pushroottable(h.v);
  QVERIFY(SQ_SUCCEEDED(sq_call(h.v, 1, SQFalse, SQTrue)));
  sq_pop(h.v, 1);
  QCOMPARE(sq_gettop(h.v), top);

  QCOMPARE(callEntryPoint(h.v, "probe", &h.worker, 2, 32768, 32768), SQInteger(0));
  QCOMPARE(h.logs, QStringList{"userpointer 32768 32768 true"});
  QCOMPARE(sq_gettop(h.v), top);

  h.logs.clear();
  QVERIFY(callEntryPoint(h.v, "broken", &h.worker, 2, 0, 0) < 0);
  QVERIFY2(h.logs.join("").contains("broken on purpose"), qPrintable(h.logs.join("|")));
  QCOMPARE(sq_gettop(h.v), top);
}

QTEST_GUILESS_MAIN(NativesTest)
#include "natives_test.moc"

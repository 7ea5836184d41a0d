// What the worker checks before it calls a run good, against the virtual
// reader: dumps compared with a cartridge list made from the test's own
// image, RAM reads that are only an empty bus, saves that do not read back
// as written, a reader in its boot loader, a chip erase that never ends, and
// a reader that stops answering half-way.

#include <zlib.h>

#include <QDir>
#include <QFile>
#include <QtTest>

#include "operations/cartridge_list/cartridge_list.h"
#include "operations/famicom_thread.h"
#include "tests/operations/run_recorder.h"
#include "tests/operations/synthetic_image.h"
#include "tests/operations/worker_request.h"
#include "tests/support/virtual_reader_qt.h"

using test_support::inReader;
using test_support::mountImage;
using test_support::VirtualReader;

namespace {

uint32_t crcOf(const QByteArray& bytes) {
  return static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

QString hex8(uint32_t value) { return QString("%1").arg(value, 8, 16, QChar('0')).toUpper(); }

ListedChip chipOf(const QByteArray& bytes, bool bad) {
  ListedChip chip;
  chip.size = uint32_t(bytes.size());
  chip.crc = crcOf(bytes);
  chip.badDump = bad;
  return chip;
}

// How the test's list describes the synthetic cartridge.
enum class Listing { Good, MarkedBad, OtherChr, Absent };

}  // namespace

Q_DECLARE_METATYPE(Listing)

class TrustTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void dumpIsCheckedAgainstTheList_data();
  void dumpIsCheckedAgainstTheList();
  void oversizedDumpSaysSo();
  void sizesTheScriptCannotReadAreRefused_data();
  void sizesTheScriptCannotReadAreRefused();
  void readRamOfAnEmptyBusSavesNothing_data();
  void readRamOfAnEmptyBusSavesNothing();
  void readRamThatReadsDifferentlySavesNothing();
  void readRamOfARepeatedRamSaysSo();
  void writeRamThatReadsDifferentlyWritesNothing();
  void writeRamBeyondTheBoardsRamWritesNothing_data();
  void writeRamBeyondTheBoardsRamWritesNothing();
  void writeRamKeepsAndChecksTheSave_data();
  void writeRamKeepsAndChecksTheSave();
  void bootLoaderRefusesBeforeAnyCartridgeCommand_data();
  void bootLoaderRefusesBeforeAnyCartridgeCommand();
  void flashFileIsCheckedBeforeTheCartridge_data();
  void flashFileIsCheckedBeforeTheCartridge();
  void eraseWaitGivesUp_data();
  void eraseWaitGivesUp();
  void eraseWaitEndsWhenTheReaderStopsAnswering_data();
  void eraseWaitEndsWhenTheReaderStopsAnswering();
  void writeRamToAReaderThatStopsAnsweringKeepsTheSave();
  void inputThatIsNoFileIsRefused_data();
  void inputThatIsNoFileIsRefused();
  void flashThatDoesNotTakeFails();
  void flashOfAnImageSmallerThanTheChipIsNoSuccess();
  void flashOfAnImageLargerThanTheChipSaysSo();
};

void TrustTest::initTestCase() {
  const std::string why = VirtualReader::unavailable();
  if (!why.empty()) QSKIP(why.c_str());
}

void TrustTest::dumpIsCheckedAgainstTheList_data() {
  QTest::addColumn<Listing>("listing");
  QTest::addColumn<int>("mirroring");  // the request's
  QTest::addColumn<QString>("verdict");
  QTest::addColumn<QString>("headerLine");  // empty: none
  QTest::addColumn<bool>("vertical");       // the saved header's
  QTest::addColumn<bool>("battery");
  const QString where = "Synthetic Cart (board nrom, PCB TEST-NROM-256)";
  QTest::newRow("verified, mirroring by mapper")
      << Listing::Good << 0 << "Verified against the cartridge list: " + where + "."
      << "The saved header takes the list's mirroring (vertical) and battery (yes)." << true << true;
  // A mirroring chosen (in the settings, or from the game table) stands; the
  // battery is still the cartridge's.
  QTest::newRow("verified, mirroring chosen")
      << Listing::Good << 1 << "Verified against the cartridge list: " + where + "."
      << "The saved header takes the list's battery (yes) and keeps the mirroring chosen (horizontal)." << false
      << true;
  QTest::newRow("bad dump") << Listing::MarkedBad << 0
                            << "Matches " + where + ", an entry the cartridge list marks as a bad dump; not verified."
                            << QString() << false << false;
  QTest::newRow("PRG only") << Listing::OtherChr << 0
                            << "PRG matches " + where +
                                   " but CHR does not: the contacts may be dirty or the CHR size wrong."
                            << QString() << false << false;
  QTest::newRow("not listed") << Listing::Absent << 0
                              << QString("Not in the cartridge list: this dump cannot be verified.") << QString()
                              << false << false;
}

void TrustTest::dumpIsCheckedAgainstTheList() {
  QFETCH(Listing, listing);
  QFETCH(int, mirroring);
  QFETCH(QString, verdict);
  QFETCH(QString, headerLine);
  QFETCH(bool, vertical);
  QFETCH(bool, battery);
  const int prg = 0x8000;
  const int chr = 0x2000;
  const QByteArray image = syntheticImage(0, prg, chr, false, false, 21);
  const QByteArray prgBytes = image.mid(16, prg);
  const QByteArray chrBytes = image.mid(16 + prg, chr);

  ListedCartridge entry;
  entry.title = "Synthetic Cart";
  entry.board = "nrom";
  entry.pcb = "TEST-NROM-256";
  entry.mirroring = 2;
  entry.battery = true;
  entry.prg = chipOf(prgBytes, false);
  entry.chr = chipOf(chrBytes, listing == Listing::MarkedBad);
  ListedCartridge otherChr = entry;
  otherChr.chr = chipOf(QByteArray(chr, '\x5A'), false);
  CartridgeList list;
  if (listing == Listing::Good || listing == Listing::MarkedBad) {
    // An entry with the same PRG and another CHR stands first: a PRG-only
    // match never hides the entry that matches both chips.
    otherChr.title = "Decoy";
    list.add(otherChr);
    list.add(entry);
  } else if (listing == Listing::OtherChr) {
    list.add(otherChr);
  }

  VirtualReader reader;
  QString error;
  QVERIFY2(mountImage(reader, image, {}, QByteArray(), &error), qPrintable(error));
  FamicomThread worker;
  worker.cartridgeList = &list;
  request(worker, DumpRom, 0, inReader(reader, "dump.nes"), prg, chr, 0, mirroring);
  RunRecorder recorder(worker);
  const QStringList events = recorder.run();
  QVERIFY2(lastTwo(events) == "progress:1/1 error:1", qPrintable(events.join(" | ")));

  QStringList expected{"Reader in use: " + QString::fromStdString(reader.mountPoint()),
                       "Current version is: NES_PCB02_FW302",
                       "Start dump PRG...",
                       "Dump PRG finish.",
                       "Start dump CHR...",
                       "Dump CHR finish.",
                       verdict,
                       "PRG CRC-32: " + hex8(crcOf(prgBytes)) + ", CHR CRC-32: " + hex8(crcOf(chrBytes))};
  if (!headerLine.isEmpty()) expected << headerLine;
  QCOMPARE(RunRecorder::logLines(events), expected);

  const QByteArray dump = readAll(inReader(reader, "dump.nes"));
  QCOMPARE(dump.mid(16), image.mid(16));
  // Byte 6: vertical (bit 0) and battery (bit 1) only from a verified entry.
  const uint8_t flags = uint8_t(dump[6]);
  QCOMPARE(bool(flags & 0x01), vertical);
  QCOMPARE(bool(flags & 0x02), battery);
}

// Sizes the board cannot have: NROM would read past its 32 KiB into what
// is not the cartridge's (no repeat to notice); a script that reads no CHR
// would read the whole PRG and then fail without a reason.
void TrustTest::sizesTheScriptCannotReadAreRefused_data() {
  QTest::addColumn<int>("mapper");
  QTest::addColumn<int>("prg");
  QTest::addColumn<int>("chr");
  QTest::addColumn<QString>("line");
  QTest::newRow("NROM, 64 KiB PRG") << 0 << 0x10000 << 0x2000
                                    << "The mapper script 0.nut refuses these sizes: an NROM board holds at most 32 "
                                       "KiB of PRG, not 64 KiB. Nothing was read.";
  QTest::newRow("NROM, 16 KiB CHR") << 0 << 0x8000 << 0x4000
                                    << "The mapper script 0.nut refuses these sizes: an NROM board holds at most 8 "
                                       "KiB of CHR, not 16 KiB. Nothing was read.";
  QTest::newRow("UxROM with CHR") << 2 << 0x20000 << 0x2000
                                  << "The mapper script 2.nut has no ppu_dump, so it reads no CHR: its boards keep "
                                     "their graphics in CHR RAM, which holds nothing to dump. Choose no CHR (NONE) "
                                     "and dump again. Nothing was read.";
}

void TrustTest::sizesTheScriptCannotReadAreRefused() {
  QFETCH(int, mapper);
  QFETCH(int, prg);
  QFETCH(int, chr);
  QFETCH(QString, line);
  VirtualReader reader;
  QString error;
  QVERIFY2(mountImage(reader, syntheticImage(mapper, 0x8000, mapper == 0 ? 0x2000 : 0, false, false, 8), {},
                      QByteArray(), &error),
           qPrintable(error));
  FamicomThread worker;
  CartridgeList empty;
  worker.cartridgeList = &empty;
  request(worker, DumpRom, mapper, inReader(reader, "dump.nes"), prg, chr, 0, 0);
  RunRecorder recorder(worker);
  const QStringList events = RunRecorder::withoutTransferProgress(recorder.run());
  QCOMPARE(events.mid(events.size() - 3), (QStringList{"log:" + line, "progress:1/1", "error:0"}));
  QVERIFY(!events.contains("log:Start dump PRG..."));
  QVERIFY(!QFile::exists(inReader(reader, "dump.nes")));
}

void TrustTest::oversizedDumpSaysSo() {
  // 16 KiB of PRG and 16 KiB of CHR read as 32 KiB each: both chips show
  // up twice.
  const QByteArray image = syntheticImage(3, 0x4000, 0x4000, false, false, 8);
  VirtualReader reader;
  QString error;
  QVERIFY2(mountImage(reader, image, {}, QByteArray(), &error), qPrintable(error));
  FamicomThread worker;
  CartridgeList empty;
  worker.cartridgeList = &empty;
  request(worker, DumpRom, 3, inReader(reader, "dump.nes"), 0x8000, 0x8000, 0, 0);
  RunRecorder recorder(worker);
  const QStringList events = recorder.run();
  QVERIFY2(lastTwo(events) == "progress:1/1 error:1", qPrintable(events.join(" | ")));
  const QStringList lines = RunRecorder::logLines(events);
  QCOMPARE(lines.mid(lines.size() - 4),
           (QStringList{"Not in the cartridge list: this dump cannot be verified.",
                        "PRG CRC-32: " + hex8(crcOf(image.mid(16, 0x4000) + image.mid(16, 0x4000))) +
                            ", CHR CRC-32: " + hex8(crcOf(image.mid(16 + 0x4000) + image.mid(16 + 0x4000))),
                        "The PRG's second half repeats its first: the chosen PRG size may be too large.",
                        "The CHR's second half repeats its first: the chosen CHR size may be too large."}));
}

void TrustTest::readRamOfAnEmptyBusSavesNothing_data() {
  QTest::addColumn<int>("mapper");
  QTest::addColumn<bool>("battery");
  QTest::addColumn<int>("ramSize");
  QTest::addColumn<QString>("line");
  // No battery RAM on the board: $6000-$7FFF is an empty bus.
  QTest::newRow("no RAM") << 0 << false << 0x2000
                          << "The cartridge answered with no RAM at $6000-$7FFF: every byte read is what an empty "
                             "bus shows. Nothing was saved.";
  // 16 KiB asked of an MMC5 board with one 8 KiB chip: the script reads
  // banks 0 and 4, and nothing answers in bank 4.
  QTest::newRow("RAM size larger than the board's")
      << 5 << true << 0x4000
      << "Part of the RAM read is what an empty bus shows (bytes 0x2000-0x3FFF of 16 KiB): the RAM size chosen is "
         "probably larger than the cartridge's RAM. Nothing was saved.";
  // The MMC1 script moves the board's 8 KiB and no more.
  QTest::newRow("RAM size larger than the script reads")
      << 1 << true << 0x4000
      << "Read incomplete: the mapper script reads 8192 of the 16384 bytes of the RAM size chosen; the cartridge's "
         "RAM is probably smaller. Nothing was saved.";
}

void TrustTest::readRamOfAnEmptyBusSavesNothing() {
  QFETCH(int, mapper);
  QFETCH(bool, battery);
  QFETCH(int, ramSize);
  QFETCH(QString, line);
  VirtualReader reader;
  QString error;
  QVERIFY2(mountImage(reader, syntheticImage(mapper, 0x8000, 0x2000, false, battery, 3), {},
                      battery ? syntheticSave(0x2000, 5) : QByteArray(), &error),
           qPrintable(error));
  FamicomThread worker;
  request(worker, ReadRam, mapper, inReader(reader, "ram.sav"), 0x8000, 0x2000, ramSize, 0);
  RunRecorder recorder(worker);
  const QStringList events = RunRecorder::withoutTransferProgress(recorder.run());
  QCOMPARE(events.mid(events.size() - 3), (QStringList{"log:" + line, "progress:1/1", "error:0"}));
  QVERIFY(!QFile::exists(inReader(reader, "ram.sav")));
}

void TrustTest::readRamOfARepeatedRamSaysSo() {
  // 32 KiB asked of an MMC5 board with one 8 KiB chip, which every RAM bank
  // shows: the file holds it four times. A save may have equal halves of its
  // own, so the read is saved, with a line that says so.
  const QByteArray save = syntheticSave(0x2000, 5);
  VirtualReader reader;
  QString error;
  QVERIFY2(mountImage(reader, syntheticImage(5, 0x8000, 0x2000, false, true, 3), {}, save, &error),
           qPrintable(error));
  FamicomThread worker;
  request(worker, ReadRam, 5, inReader(reader, "ram.sav"), 0x8000, 0x2000, 0x8000, 0);
  RunRecorder recorder(worker);
  const QStringList events = recorder.run();
  QCOMPARE(lastTwo(events), QString("progress:1/1 error:1"));
  const QStringList lines = RunRecorder::logLines(events);
  QCOMPARE(lines.mid(lines.size() - 2),
           (QStringList{"Both reads of the RAM agree.",
                        "The RAM's second half repeats its first: the RAM size chosen may be larger than the "
                        "cartridge's RAM, whose bytes then appear twice in the file. Compare with a read of half the "
                        "size."}));
  QCOMPARE(readAll(inReader(reader, "ram.sav")), save.repeated(4));

  // The board's own size reads without the line.
  request(worker, ReadRam, 5, inReader(reader, "ram.sav"), 0x8000, 0x2000, 0x2000, 0);
  const QStringList right = RunRecorder::logLines(recorder.run());
  QCOMPARE(right.last(), QString("Both reads of the RAM agree."));
}

void TrustTest::readRamThatReadsDifferentlySavesNothing() {
  // RAM byte 0x1FFE ($7FFE) gives another value on every read.
  VirtualReader reader;
  QString error;
  QVERIFY2(mountImage(reader, syntheticImage(0, 0x8000, 0x2000, false, true, 3), {"--noisy-reads-at", "7ffe"},
                        syntheticSave(0x2000, 7), &error),
           qPrintable(error));
  FamicomThread worker;
  request(worker, ReadRam, 0, inReader(reader, "ram.sav"), 0x8000, 0x2000, 0x2000, 0);
  RunRecorder recorder(worker);
  const QStringList events = RunRecorder::withoutTransferProgress(recorder.run());
  QCOMPARE(events.mid(events.size() - 3),
           (QStringList{"log:The two reads of the RAM differ at 1 offsets (0x1FFE): the connection is not reliable. "
                        "Clean the contacts and try again; nothing was saved.",
                        "progress:1/1", "error:0"}));
  QVERIFY(!QFile::exists(inReader(reader, "ram.sav")));
}

void TrustTest::writeRamThatReadsDifferentlyWritesNothing() {
  // RAM byte 0x1FFE ($7FFE) gives another value on every read: the save
  // kept from one read would not be the cartridge's, and writing it back
  // after a failed write would put its wrong byte into the cartridge.
  const QByteArray old = syntheticSave(0x2000, 7);
  VirtualReader reader;
  QString error;
  QVERIFY2(mountImage(reader, syntheticImage(0, 0x8000, 0x2000, false, true, 3), {"--noisy-reads-at", "7ffe"}, old,
                      &error),
           qPrintable(error));
  QVERIFY(writeAll(inReader(reader, "game.sav"), syntheticSave(0x2000, 8)));
  FamicomThread worker;
  request(worker, WriteRam, 0, inReader(reader, "game.sav"), 0x8000, 0x2000, 0x2000, 0);
  RunRecorder recorder(worker);
  const QStringList events = RunRecorder::withoutTransferProgress(recorder.run());
  QCOMPARE(events.mid(events.size() - 3),
           (QStringList{"log:The two reads of the cartridge's current save differ at 1 offsets (0x1FFE): the "
                        "connection is not reliable. Clean the contacts and try again; nothing was written.",
                        "progress:1/1", "error:0"}));
  QVERIFY(!RunRecorder::logLines(events).contains("Start write SRAM..."));
  QCOMPARE(QDir(inReader(reader, "")).entryList({"game-cartridge-*"}), QStringList());
  reader.unmount();
  QCOMPARE(readAll(inReader(reader, "cart.sav")), old);
}

void TrustTest::writeRamBeyondTheBoardsRamWritesNothing_data() {
  QTest::addColumn<int>("mapper");
  QTest::addColumn<bool>("battery");
  QTest::addColumn<int>("ramSize");
  QTest::addColumn<QString>("line");
  const QString emptyBus = "Part of the cartridge's current save is what an empty bus shows (bytes %1 KiB): the RAM "
                           "size chosen is probably larger than the cartridge's RAM, or it has none. Nothing was "
                           "written.";
  QTest::newRow("no RAM") << 0 << false << 0x2000 << emptyBus.arg("0x0000-0x1FFF of 8");
  QTest::newRow("RAM size larger than the board's") << 5 << true << 0x4000 << emptyBus.arg("0x2000-0x3FFF of 16");
  QTest::newRow("RAM size larger than the script reads")
      << 1 << true << 0x4000
      << "The mapper script reads 8192 of the 16384 bytes of the RAM size chosen from the cartridge's current save; "
         "the cartridge's RAM is probably smaller. Nothing was written.";
}

void TrustTest::writeRamBeyondTheBoardsRamWritesNothing() {
  QFETCH(int, mapper);
  QFETCH(bool, battery);
  QFETCH(int, ramSize);
  QFETCH(QString, line);
  const QByteArray old = syntheticSave(0x2000, 1);
  VirtualReader reader;
  QString error;
  QVERIFY2(mountImage(reader, syntheticImage(mapper, 0x8000, 0x2000, false, battery, 4), {},
                      battery ? old : QByteArray(), &error),
           qPrintable(error));
  QDir(inReader(reader, "")).mkdir("saves");
  QVERIFY(writeAll(inReader(reader, "saves/game.sav"), syntheticSave(ramSize, 2)));
  FamicomThread worker;
  request(worker, WriteRam, mapper, inReader(reader, "saves/game.sav"), 0x8000, 0x2000, ramSize, 0);
  RunRecorder recorder(worker);
  const QStringList events = recorder.run();
  QCOMPARE(events.mid(events.size() - 3), (QStringList{"log:" + line, "progress:1/1", "error:0"}));
  QVERIFY(!RunRecorder::logLines(events).contains("Start write SRAM..."));
  QCOMPARE(QDir(inReader(reader, "saves")).entryList(QDir::Files), QStringList{"game.sav"});
  reader.unmount();
  if (battery) QCOMPARE(readAll(inReader(reader, "cart.sav")), old);
}

void TrustTest::writeRamKeepsAndChecksTheSave_data() {
  QTest::addColumn<QStringList>("options");
  QTest::addColumn<bool>("succeeds");
  QTest::addColumn<QStringList>("lastLines");
  QTest::newRow("reads back as written") << QStringList() << true
                                         << QStringList{"Reading the save back to compare it with the file...",
                                                        "Start read SRAM...", "SRAM read finish.",
                                                        "The save read back equals the file."};
  // Byte 0x10 of the RAM never takes a write: it keeps the old save's value.
  QTest::newRow("a byte does not take the write")
      << QStringList{"--lose-writes-at", "6010"} << false
      << QStringList{"The save read back differs from the file at 1 offsets: 0x0010",
                     "Writing the kept save back to the cartridge...",
                     "Start write SRAM...",
                     "SRAM write finish.",
                     "Start read SRAM...",
                     "SRAM read finish.",
                     "The cartridge holds its previous save again; the file was not written to it."};
}

void TrustTest::writeRamKeepsAndChecksTheSave() {
  QFETCH(QStringList, options);
  QFETCH(bool, succeeds);
  QFETCH(QStringList, lastLines);
  const int ram = 0x2000;
  const QByteArray old = syntheticSave(ram, 1);
  QByteArray wanted = syntheticSave(ram, 2);
  wanted[0x10] = char(~old[0x10]);
  VirtualReader reader;
  QString error;
  QVERIFY2(mountImage(reader, syntheticImage(0, 0x8000, 0x2000, false, true, 4), options, old, &error), qPrintable(error));
  QDir(inReader(reader, "")).mkdir("saves");
  QVERIFY(writeAll(inReader(reader, "saves/game.sav"), wanted));

  FamicomThread worker;
  request(worker, WriteRam, 0, inReader(reader, "saves/game.sav"), 0x8000, 0x2000, ram, 0);
  RunRecorder recorder(worker);
  const QStringList events = recorder.run();
  QCOMPARE(lastTwo(events), QString(succeeds ? "progress:1/1 error:1" : "progress:1/1 error:0"));
  const QStringList lines = RunRecorder::logLines(events);

  // The cartridge's save was read and kept beside the chosen file before
  // anything was written.
  const QStringList kept = QDir(inReader(reader, "saves")).entryList({"game-cartridge-*.sav"}, QDir::Files);
  QCOMPARE(kept.size(), 1);
  QVERIFY2(QRegularExpression("^game-cartridge-\\d{8}-\\d{6}\\.sav$").match(kept[0]).hasMatch(), qPrintable(kept[0]));
  const QString keptPath = QDir::toNativeSeparators(inReader(reader, "saves/" + kept[0]));
  QCOMPARE(readAll(keptPath), old);
  QCOMPARE(lines.mid(0, 9),
           (QStringList{"Reader in use: " + QString::fromStdString(reader.mountPoint()),
                        "Current version is: NES_PCB02_FW302", "Reading the cartridge's current save before writing...",
                        "Start read SRAM...", "SRAM read finish.",
                        "Reading the current save a second time to check the first read...", "Start read SRAM...",
                        "SRAM read finish.", "The cartridge's current save is kept in " + keptPath}));
  QCOMPARE(lines.mid(9, 2), (QStringList{"Start write SRAM...", "SRAM write finish."}));
  QCOMPARE(lines.mid(lines.size() - lastLines.size()), lastLines);

  reader.unmount();
  QCOMPARE(readAll(inReader(reader, "cart.sav")), succeeds ? wanted : old);
}

void TrustTest::bootLoaderRefusesBeforeAnyCartridgeCommand_data() {
  QTest::addColumn<int>("operation");
  QTest::newRow("Dump ROM") << int(DumpRom);
  QTest::newRow("Read RAM") << int(ReadRam);
  QTest::newRow("Write RAM") << int(WriteRam);
  QTest::newRow("Flash ROM") << int(FlashRom);
}

void TrustTest::bootLoaderRefusesBeforeAnyCartridgeCommand() {
  QFETCH(int, operation);
  VirtualReader reader;
  QString error;
  const QString commandLog = inReader(reader, "commands.log");
  QVERIFY2(mountImage(reader, syntheticImage(0, 0x8000, 0x2000, false, true, 5), {"--firmware", "boot", "--log", commandLog},
                        QByteArray(0x2000, '\x33'), &error),
           qPrintable(error));
  const QString input = inReader(reader, operation == FlashRom ? "in.nes" : "in.sav");
  QVERIFY(writeAll(
      input, operation == FlashRom ? syntheticImage(0, 0x8000, 0x2000, false, false, 6) : QByteArray(0x2000, '\x44')));
  const bool reading = operation == DumpRom || operation == ReadRam;
  FamicomThread worker;
  request(worker, operation, 0, reading ? inReader(reader, "out.bin") : input, 0x8000, 0x2000,
          operation == DumpRom || operation == FlashRom ? 0 : 0x2000, 0);
  RunRecorder recorder(worker);
  const QStringList events = recorder.run();
  QCOMPARE(events, (QStringList{"log:" "Reader in use: " + QString::fromStdString(reader.mountPoint()), "log:Current version is: BOOT0301",
                                "log:The reader is in its boot loader, which cannot reach the cartridge. Update the "
                                "firmware on the firmware page to leave it, then try again.",
                                "progress:1/1", "error:0"}));
  QVERIFY(!QFile::exists(inReader(reader, "out.bin")));
  // Not one sector reached the reader.
  // (Command sectors are the log's '#' lines; it also records what was read.)
  reader.unmount();
  const QString commands = QString::fromLatin1(readAll(commandLog));
  QVERIFY2(!commands.contains(QRegularExpression("^#", QRegularExpression::MultilineOption)), qPrintable(commands));
}

void TrustTest::flashFileIsCheckedBeforeTheCartridge_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("line");
  QTest::addColumn<int>("mapper");
  const QByteArray whole = syntheticImage(0, 0x8000, 0x2000, false, false, 3);
  QTest::newRow("header counts more than the file holds")
      << whole.left(16 + 0x4000)
      << QString(
             "The file holds 16400 bytes, fewer than its header counts (16 + 32768 PRG + 8192 CHR = 40976 "
             "bytes). The cartridge was not touched.") << 0;
  QByteArray noPrg = whole;
  noPrg[4] = 0;
  QTest::newRow("header counts no PRG")
      << noPrg
      << QString("The file's header counts no PRG, so there is nothing to write. The cartridge was not touched.") << 0;
  QByteArray trainer = whole;
  trainer[6] = char(trainer[6] | 0x04);
  QTest::newRow("a trainer before the PRG")
      << trainer
      << QString("The file's header says a 512-byte trainer comes before the PRG; a cartridge has no place for it. "
                 "The cartridge was not touched.")
      << 0;
  const QString beyond =
      "The file's NES 2.0 header names a mapper above 255, or more than 255 units of PRG or CHR, which Flash ROM "
      "does not write. The cartridge was not touched.";
  QByteArray bigMapper = whole;
  bigMapper[7] = char(bigMapper[7] | 0x08);
  bigMapper[8] = 0x01;  // mapper 256 + what bytes 6 and 7 say
  QTest::newRow("NES 2.0 mapper above 255") << bigMapper << beyond << 0;
  QByteArray bigPrg = whole;
  bigPrg[7] = char(bigPrg[7] | 0x08);
  bigPrg[9] = 0x01;  // 256 more units of PRG than byte 4 says
  QTest::newRow("NES 2.0 PRG above 255 units") << bigPrg << beyond << 0;
  // The PRG and CHR without a header: bytes 4 and 5 (here 1 and 1) would
  // be read as one unit of each, and the flash would read back "equal".
  QByteArray raw = whole.mid(16);
  raw[0] = 'R';
  raw[4] = 1;
  raw[5] = 1;
  QTest::newRow("no iNES header")
      << raw
      << QString("The file does not begin with an iNES header (\"NES\" and 1A), so the sizes of its PRG and CHR "
                 "are not known. The cartridge was not touched.") << 0;
  // A script that cannot write one of the image's chips: nothing would be
  // erased, or the PRG erased and written, before the whole erase limit ran
  // out waiting for a chip the script cannot erase.
  const auto noEntry = [](const char* script, const char* entryPoint) {
    return QString("The mapper script %1 has no %2, so this cartridge cannot be flashed with it. The cartridge was "
                   "not touched.")
        .arg(script, entryPoint);
  };
  QTest::newRow("mapper 1: no flash entry points")
      << syntheticImage(1, 0x8000, 0x2000, false, false, 3) << noEntry("1.nut", "cpu_flash") << 1;
  QTest::newRow("mapper 30 with CHR ROM: no CHR flash")
      << syntheticImage(30, 0x8000, 0x2000, false, false, 3) << noEntry("30.nut", "ppu_flash") << 30;
  // Larger than the board can address: the scripts say so before the erase.
  QTest::newRow("64 KiB PRG for an NROM board")
      << syntheticImage(0, 0x10000, 0x2000, false, false, 3)
      << QString("The mapper script 0.nut refuses this image: an NROM board holds at most 32 KiB of PRG, not 64 "
                 "KiB. The cartridge was not touched.")
      << 0;
  QTest::newRow("16 KiB CHR for an NROM board")
      << syntheticImage(0, 0x8000, 0x4000, false, false, 3)
      << QString("The mapper script 0.nut refuses this image: an NROM board holds at most 8 KiB of CHR, not 16 "
                 "KiB. The cartridge was not touched.")
      << 0;
  // A game that draws into CHR RAM, for a board whose CHR is flash.
  QTest::newRow("no CHR for a CHR flash board")
      << syntheticImage(0, 0x4000, 0, false, false, 3)
      << QString("The mapper script 0.nut refuses this image: the image has no CHR (its game draws into CHR RAM), "
                 "but this board keeps its graphics in a CHR flash chip, which would still hold the old game's. The "
                 "cartridge was not touched.")
      << 0;
  QTest::newRow("1 MiB for an UNROM-512 board")
      << syntheticImage(30, 0x100000, 0, false, false, 3)
      << QString("The mapper script 30.nut refuses this image: an UNROM-512 board holds at most 512 KiB of PRG, not "
                 "1024 KiB. The cartridge was not touched.")
      << 30;
  QTest::newRow("file too small to be an image")
      << whole.left(8000)
      << QString(
             "The file %1 holds 8000 bytes, too few for a cartridge image. The cartridge was "
             "not touched.") << 0;
}

void TrustTest::flashFileIsCheckedBeforeTheCartridge() {
  QFETCH(QByteArray, file);
  QFETCH(QString, line);
  QFETCH(int, mapper);
  const QByteArray cartridge = syntheticImage(0, 0x8000, 0x2000, false, false, 4);
  VirtualReader reader;
  QString error;
  QVERIFY2(mountImage(reader, cartridge, {"--flash", "--erase-polls", "0"}, QByteArray(), &error), qPrintable(error));
  const QString input = inReader(reader, "in.nes");
  QVERIFY(writeAll(input, file));
  FamicomThread worker;
  RunRecorder recorder(worker);
  request(worker, FlashRom, mapper, input, 0, 0, 0, 0);
  const QStringList events = RunRecorder::withoutTransferProgress(recorder.run());
  QCOMPARE(events.mid(events.size() - 3),
           (QStringList{"log:" + line.arg(QDir::toNativeSeparators(input)), "progress:1/1", "error:0"}));
  QVERIFY(!events.contains("log:Start erase PRG..."));

  // The cartridge still holds what it held.
  CartridgeList empty;
  worker.cartridgeList = &empty;
  request(worker, DumpRom, 0, inReader(reader, "dump.nes"), 0x8000, 0x2000, 0, 0);
  QCOMPARE(lastTwo(recorder.run()), QString("progress:1/1 error:1"));
  QCOMPARE(readAll(inReader(reader, "dump.nes")).mid(16), cartridge.mid(16));
}

// A plain ROM board: the erase commands do nothing, $E000 never reads blank.
// A byte there with bit 7 set is no erasing flash chip's status: the run
// ends at the first poll. One with bit 7 clear could be: the wait runs to
// its limit.
void TrustTest::eraseWaitGivesUp_data() {
  QTest::addColumn<int>("atE000");
  QTest::addColumn<QString>("line");
  QTest::newRow("bit 7 set") << 0x8A
                             << QString("The cartridge is not erasing: CPU $E000 reads 8A, neither blank (FF) nor the "
                                        "status of a flash chip that erases. It may not be a flash cartridge, or its "
                                        "chip did not take the erase.");
  QTest::newRow("bit 7 clear") << 0x3C
                               << QString("The cartridge did not finish erasing within 2 seconds; it may not be a "
                                          "flash cartridge.");
}

void TrustTest::eraseWaitGivesUp() {
  QFETCH(int, atE000);
  QFETCH(QString, line);
  QByteArray image = syntheticImage(0, 0x8000, 0x2000, false, false, 9);
  image[16 + 0x6000] = char(atE000);
  VirtualReader reader;
  QString error;
  QVERIFY2(mountImage(reader, image, {}, QByteArray(), &error), qPrintable(error));
  QVERIFY(writeAll(inReader(reader, "new.nes"), syntheticImage(0, 0x8000, 0x2000, false, false, 10)));
  FamicomThread worker;
  worker.eraseWaitLimitSeconds = 2;
  request(worker, FlashRom, 0, inReader(reader, "new.nes"), 0, 0, 0, 0);
  RunRecorder recorder(worker);
  const QStringList events = RunRecorder::withoutTransferProgress(recorder.run());
  QCOMPARE(events, (QStringList{"log:" "Reader in use: " + QString::fromStdString(reader.mountPoint()), "log:Current version is: NES_PCB02_FW302", "log:Start erase PRG...",
                                "log:" + line, "progress:1/1", "error:0"}));
}

void TrustTest::eraseWaitEndsWhenTheReaderStopsAnswering_data() {
  QTest::addColumn<QStringList>("options");
  QTest::addColumn<QString>("cause");
  // Batches: PortInit, DeviceKey, then the PRG erase's command sequence.
  QTest::newRow("the erase command does not arrive")
      << QStringList{"--fail-writes-after", "2"} << QString("writing %1/CMD.CMD failed (");
  // Batches and reads: the two version records, PortInit, DeviceKey and its
  // answer, the erase's batch; the first poll finds the reader gone.
  QTest::newRow("the reader goes during the erase")
      << QStringList{"--vanish-after", "6"} << QString("reading %1/DUMP.ROM failed (");
}

void TrustTest::eraseWaitEndsWhenTheReaderStopsAnswering() {
  QFETCH(QStringList, options);
  QFETCH(QString, cause);
  const QByteArray image = syntheticImage(0, 0x8000, 0x2000, false, false, 9);
  VirtualReader reader;
  QString error;
  QVERIFY2(mountImage(reader, image, QStringList{"--flash", "--erase-polls", "1000000"} + options, QByteArray(),
                      &error),
           qPrintable(error));
  QTemporaryDir files;
  QVERIFY(files.isValid());
  const QString input = files.filePath("new.nes");
  QVERIFY(writeAll(input, syntheticImage(0, 0x8000, 0x2000, false, false, 10)));
  FamicomThread worker;
  worker.eraseWaitLimitSeconds = 2;
  request(worker, FlashRom, 0, input, 0, 0, 0, 0);
  RunRecorder recorder(worker);
  const QStringList events = RunRecorder::withoutTransferProgress(recorder.run());
  // The reader, not the cartridge, is named; the erase wait is not what ended the run.
  const QString mount = QDir::toNativeSeparators(QString::fromStdString(reader.mountPoint()));
  QVERIFY2(events.contains("log:Start erase PRG..."), qPrintable(events.join('\n')));
  QVERIFY2(!events.join('\n').contains("did not finish erasing"), qPrintable(events.join('\n')));
  QCOMPARE(lastTwo(events), QString("progress:1/1 error:0"));
  const QString last = events.value(events.size() - 3);
  QVERIFY2(last.startsWith("log:The reader stopped answering: " + cause.arg(mount)), qPrintable(last));
}

void TrustTest::writeRamToAReaderThatStopsAnsweringKeepsTheSave() {
  // Batches: PortInit, the RAM enable of each of the two reads, then the
  // write fails, and so does every write after it.
  const int ram = 0x2000;
  const QByteArray old = syntheticSave(ram, 1);
  VirtualReader reader;
  QString error;
  QVERIFY2(mountImage(reader, syntheticImage(4, 0x20000, 0x20000, false, true, 4), {"--fail-writes-after", "3"}, old,
                      &error),
           qPrintable(error));
  QDir(inReader(reader, "")).mkdir("saves");
  QVERIFY(writeAll(inReader(reader, "saves/game.sav"), syntheticSave(ram, 2)));
  FamicomThread worker;
  request(worker, WriteRam, 4, inReader(reader, "saves/game.sav"), 0x20000, 0x20000, ram, 0);
  RunRecorder recorder(worker);
  const QStringList events = recorder.run();
  QCOMPARE(lastTwo(events), QString("progress:1/1 error:0"));
  const QStringList lines = RunRecorder::logLines(events);
  const QStringList kept = QDir(inReader(reader, "saves")).entryList({"game-cartridge-*.sav"}, QDir::Files);
  QCOMPARE(kept.size(), 1);
  const QString keptPath = QDir::toNativeSeparators(inReader(reader, "saves/" + kept[0]));
  QCOMPARE(readAll(keptPath), old);
  // The kept save is named, and the write-back is not said to have read back
  // different: it never reached the cartridge.
  QCOMPARE(lines.last(),
           "The kept save could not be written back to the cartridge and read again; the previous save is in " +
               keptPath);
  QVERIFY2(lines.value(lines.size() - 2).startsWith("The reader stopped answering: writing "),
           qPrintable(lines.join('\n')));
  reader.unmount();
  QCOMPARE(readAll(inReader(reader, "cart.sav")), old);
}

void TrustTest::inputThatIsNoFileIsRefused_data() {
  QTest::addColumn<int>("operation");
  QTest::newRow("Flash ROM") << static_cast<int>(FlashRom);
  QTest::newRow("Write RAM") << static_cast<int>(WriteRam);
}

// A device as the input (a link to /dev/zero, which gives zeros without
// end) holds no image or save, and a Write RAM would keep the cartridge's
// save beside it. Refused before the cartridge is touched.
void TrustTest::inputThatIsNoFileIsRefused() {
  QFETCH(int, operation);
  const int ram = 0x2000;
  const QByteArray old = syntheticSave(ram, 1);
  VirtualReader reader;
  QString error;
  QVERIFY2(mountImage(reader, syntheticImage(4, 0x20000, 0x20000, false, true, 4), {}, old, &error),
           qPrintable(error));
  QDir(inReader(reader, "")).mkdir("in");
  const QString input = inReader(reader, "in/zero");
  QVERIFY(QFile::link("/dev/zero", input));
  FamicomThread worker;
  request(worker, static_cast<OperationKind>(operation), 4, input, 0x20000, 0x20000, operation == WriteRam ? ram : 0,
          0);
  RunRecorder recorder(worker);
  const QStringList events = RunRecorder::withoutTransferProgress(recorder.run());
  QCOMPARE(events.mid(events.size() - 3),
           (QStringList{"log:" + QDir::toNativeSeparators(input) +
                            " is a device, a pipe or a socket, not a file. The cartridge was not touched.",
                        "progress:1/1", "error:0"}));
  QCOMPARE(QDir(inReader(reader, "in")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden),
           QStringList{"zero"});
  reader.unmount();
  QCOMPARE(readAll(inReader(reader, "cart.sav")), old);
}

void TrustTest::flashThatDoesNotTakeFails() {
  // A plain ROM board whose erase probes ($E000, PPU $0000) happen to read
  // blank: the erase waits end at once, the programming does nothing, and
  // only reading back tells.
  QByteArray rom = syntheticImage(0, 0x4000, 0x2000, false, false, 11);
  rom[16 + 0x2000] = char(0xFF);  // 16 KiB PRG: $E000 is PRG offset 0x2000
  rom[16 + 0x4000] = char(0xFF);  // CHR offset 0
  const QByteArray wanted = syntheticImage(0, 0x4000, 0x2000, false, false, 12);
  QStringList offsets;
  int count = 0;
  for (int i = 16; i < rom.size(); ++i) {
    if (rom[i] == wanted[i]) continue;
    if (count < 8) offsets << QString("0x%1").arg(i, 0, 16).toUpper().replace("0X", "0x");
    ++count;
  }
  QVERIFY(count > 8);
  offsets << "...";
  VirtualReader reader;
  QString error;
  QVERIFY2(mountImage(reader, rom, {}, QByteArray(), &error), qPrintable(error));
  QVERIFY(writeAll(inReader(reader, "new.nes"), wanted));
  FamicomThread worker;
  worker.eraseWaitLimitSeconds = 2;
  request(worker, FlashRom, 0, inReader(reader, "new.nes"), 0, 0, 0, 0);
  RunRecorder recorder(worker);
  const QStringList events = RunRecorder::withoutTransferProgress(recorder.run());
  QCOMPARE(events.mid(events.size() - 3),
           (QStringList{QString("log:The cartridge reads back different from the file at %1 offsets (%2): it does "
                                "not hold the file.")
                            .arg(count)
                            .arg(offsets.join(", ")),
                        "progress:1/1", "error:0"}));
}

void TrustTest::flashOfAnImageSmallerThanTheChipIsNoSuccess() {
  // A 256 KiB image on a 512 KiB UNROM-512 chip: every byte of the file
  // reads back, but the fixed bank at $C000 is the chip's last, still blank,
  // so the console would find no start address.
  const QByteArray wanted = syntheticImage(30, 0x40000, 0, false, false, 12);
  VirtualReader reader;
  QString error;
  QVERIFY2(mountImage(reader, syntheticImage(30, 0x80000, 0, false, false, 11), {"--erase-polls", "0"}, QByteArray(),
                      &error),
           qPrintable(error));
  QVERIFY(writeAll(inReader(reader, "new.nes"), wanted));
  FamicomThread worker;
  request(worker, FlashRom, 30, inReader(reader, "new.nes"), 0, 0, 0, 0);
  RunRecorder recorder(worker);
  const QStringList events = RunRecorder::withoutTransferProgress(recorder.run());
  QStringList fileEnd;
  for (int i = 6; i > 0; --i)
    fileEnd << QString("%1").arg(uint8_t(wanted[16 + 0x40000 - i]), 2, 16, QChar('0')).toUpper();
  QCOMPARE(events.mid(events.size() - 3),
           (QStringList{"log:The cartridge holds the file's bytes but will not start as the file does: CPU "
                        "$FFFA-$FFFF, where the console finds its start address, read FF FF FF FF FF FF where the "
                        "file's PRG ends in " + fileEnd.join(' ') + ". The flash chip is probably larger than the "
                        "image; write an image of the chip's size.",
                        "progress:1/1", "error:0"}));
}

void TrustTest::flashOfAnImageLargerThanTheChipSaysSo() {
  // A 32 KiB image on a board with a 16 KiB chip (within what NROM
  // addresses, so the script cannot refuse it): the read-back differs, and
  // shows the chip's bytes twice.
  VirtualReader reader;
  QString error;
  QVERIFY2(mountImage(reader, syntheticImage(0, 0x4000, 0x2000, false, false, 13), {"--flash", "--erase-polls", "0"},
                      QByteArray(), &error),
           qPrintable(error));
  QVERIFY(writeAll(inReader(reader, "new.nes"), syntheticImage(0, 0x8000, 0x2000, false, false, 14)));
  FamicomThread worker;
  request(worker, FlashRom, 0, inReader(reader, "new.nes"), 0, 0, 0, 0);
  RunRecorder recorder(worker);
  const QStringList events = RunRecorder::withoutTransferProgress(recorder.run());
  QCOMPARE(lastTwo(events), QString("progress:1/1 error:0"));
  const QStringList lines = RunRecorder::logLines(events);
  QCOMPARE(lines.at(lines.size() - 2), QString("The cartridge's PRG reads the same in both halves, the file's does not: "
                                               "its flash chip is probably smaller than the image (32 KiB)."));
  QVERIFY2(lines.last().startsWith("The cartridge reads back different from the file at "), qPrintable(lines.last()));
}

QTEST_GUILESS_MAIN(TrustTest)
#include "trust_test.moc"

// holvin-cli as a user runs it: the program started as its own process
// against a virtual reader that this test mounts and names with --reader,
// so no other reader on the machine is ever touched.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCodec>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <initializer_list>
#include <map>
#include <vector>

#include "device/reader_lock.h"
#include "operations/game_database/game_database.h"
#include "tests/operations/synthetic_image.h"
#include "tests/support/fat_folder.h"
#include "tests/support/virtual_reader_qt.h"
#include "tests/support/crc32_forge.h"

using test_support::FatFolder;
using test_support::mountImage;
using test_support::VirtualReader;

namespace {

struct CliRun {
  int exitCode = -1;
  QString out;
  QString err;

  // The JSON objects of a --json run, in order.
  std::vector<QJsonObject> objects() const {
    std::vector<QJsonObject> found;
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
      QJsonParseError error{};
      const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
      EXPECT_EQ(error.error, QJsonParseError::NoError) << "not JSON: " << line.toStdString();
      found.push_back(document.object());
    }
    return found;
  }
  QJsonObject result() const {
    const std::vector<QJsonObject> all = objects();
    if (all.empty() || all.back().value("type").toString() != "result") {
      ADD_FAILURE() << "no result object last in: " << out.toStdString();
      return QJsonObject();
    }
    return all.back();
  }
};

CliRun runProgram(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  CliRun run;
  if (!process.waitForFinished(120000)) {
    process.kill();
    process.waitForFinished();
    ADD_FAILURE() << "holvin-cli did not finish: " << arguments.join(' ').toStdString();
    return run;
  }
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

CliRun runCli(const QStringList& arguments) { return runProgram(HOLVIN_CLI_EXECUTABLE, arguments); }

std::string shown(const CliRun& run) { return ("stdout:\n" + run.out + "\nstderr:\n" + run.err).toStdString(); }

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An NROM image whose bank at $E000 has the key of "Super Mario Bros.
// (World)" in the cartridge list: mapper 0, 32 KiB + 8 KiB, vertical.
QByteArray listedNromImage() {
  QByteArray image = syntheticImage(0, 32768, 8192, false, false, 84);
  test_support::forceCrc32(reinterpret_cast<uint8_t*>(image.data()) + 16 + 24576, 8192, 0xD79B6C3Du);
  return image;
}

QString keyOf(const QByteArray& bytes) {
  return QString("%1").arg(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), bytes.size()), 8, 16,
                           QChar('0')).toUpper();
}

QString hex8(uint32_t value) { return QString("%1").arg(value, 8, 16, QChar('0')).toUpper(); }

uint32_t crcOf(const QByteArray& bytes) {
  return crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), bytes.size());
}

// One entry of a cartridge list file for an iNES image: its PRG and CHR as
// they are, unless a CRC or a status is given.
QString listLine(const QString& name, const QString& title, const QByteArray& image, uint32_t prgCrc = 0,
                 uint32_t chrCrc = 0, const char* status = "good") {
  const int prg = uint8_t(image[4]) * 16384;
  const int chr = uint8_t(image[5]) * 8192;
  if (prgCrc == 0) prgCrc = crcOf(image.mid(16, prg));
  if (chrCrc == 0 && chr > 0) chrCrc = crcOf(image.mid(16 + prg, chr));
  return QStringList{name, title, "nrom", "NES-NROM-256", "0", "0",
                     QString::number(prg), hex8(prgCrc), "-", status,
                     QString::number(chr), hex8(chrCrc), "-", status}
             .join('\t');
}

class CliReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = VirtualReader::unavailable();
    if (!why.empty()) GTEST_SKIP() << why;
  }

  // Mounts `image`; the test fails when the reader does not come up.
  bool mount(const QByteArray& image, const QStringList& options = {}, const QByteArray& save = {}) {
    QString error;
    const bool mounted = mountImage(reader_, image, options, save, &error);
    EXPECT_TRUE(mounted) << error.toStdString();
    return mounted;
  }

  CliRun cli(QStringList arguments) {
    arguments.insert(1, QString::fromStdString(reader_.mountPoint()));
    arguments.insert(1, "--reader");
    return runCli(arguments);
  }

  QString file(const QString& name) const { return work_.filePath(name); }

  VirtualReader reader_;
  QTemporaryDir work_;
};

TEST_F(CliReaderTest, DumpGivesTheCartridgeByteForByte) {
  const struct {
    int mapper;
    int prg;
    int chr;
    QStringList sizes;
  } cases[] = {
      {0, 32768, 8192, {"--prg", "32K", "--chr", "8K"}},
      {4, 512 * 1024, 256 * 1024, {"--prg", "512K", "--chr", "256K"}},
      {2, 128 * 1024, 0, {"--prg", "128K", "--chr", "0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mapper);
    const QByteArray image = syntheticImage(c.mapper, c.prg, c.chr, true, false, 7 + c.mapper);
    if (!mount(image)) return;
    const QString out = file(QString("dump%1.nes").arg(c.mapper));
    const CliRun run = cli(QStringList{"dump", "-m", QString::number(c.mapper)} + c.sizes + QStringList{"--json", out});
    EXPECT_EQ(run.exitCode, 0) << shown(run);
    const QByteArray dumped = readAll(out);
    ASSERT_EQ(dumped.size(), image.size());
    EXPECT_TRUE(dumped.mid(16) == image.mid(16)) << "the dumped PRG/CHR differ from the cartridge";
    EXPECT_EQ(uint8_t(dumped[6]) >> 4, c.mapper & 0x0F);
    const QJsonObject result = run.result();
    EXPECT_TRUE(result.value("ok").toBool());
    EXPECT_EQ(result.value("crc32").toString(), keyOf(image.mid(16)));
    reader_.unmount();
  }
}

TEST_F(CliReaderTest, AutoDumpTakesTheListEntryAndWritesNes2InTwoPasses) {
  const QByteArray image = listedNromImage();
  if (!mount(image)) return;
  const QString out = file("auto.nes");
  const CliRun run = cli({"dump", "--auto", "--passes", "2", "--nes2", out});
  ASSERT_EQ(run.exitCode, 0) << shown(run);
  EXPECT_TRUE(run.out.contains("Description: Super Mario Bros. (World)")) << shown(run);
  EXPECT_TRUE(run.out.contains("Identification key: D79B6C3D"));
  EXPECT_TRUE(run.out.contains("Pass 2 of 2"));
  EXPECT_TRUE(run.out.trimmed().endsWith(">Success!"));
  const QByteArray dumped = readAll(out);
  ASSERT_EQ(dumped.size(), image.size());
  EXPECT_TRUE(dumped.mid(16) == image.mid(16));
  EXPECT_EQ(uint8_t(dumped[4]), 2);
  EXPECT_EQ(uint8_t(dumped[5]), 1);
  EXPECT_EQ(uint8_t(dumped[6]), 0x01) << "mapper 0, vertical as the list says";
  EXPECT_EQ(uint8_t(dumped[7]) & 0x0C, 0x08) << "NES 2.0 mark";
  // No pass file is left behind.
  EXPECT_EQ(QDir(work_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"auto.nes"});
}

TEST_F(CliReaderTest, InfoReportsTheListEntryOrTheKeyOfAnUnknownCartridge) {
  if (!mount(listedNromImage())) return;
  const CliRun known = cli({"info", "--json"});
  EXPECT_EQ(known.exitCode, 0) << shown(known);
  const QJsonObject result = known.result();
  EXPECT_EQ(result.value("key").toString(), "D79B6C3D");
  EXPECT_EQ(result.value("cartridge").toObject().value("title").toString(), "Super Mario Bros. (World)");
  EXPECT_EQ(result.value("cartridge").toObject().value("mapper").toInt(), 0);
  reader_.unmount();

  const QByteArray unknownImage = syntheticImage(4, 131072, 131072, false, false, 99);
  if (!mount(unknownImage)) return;
  const CliRun unknown = cli({"info"});
  EXPECT_EQ(unknown.exitCode, 1) << shown(unknown);
  EXPECT_TRUE(unknown.out.contains("Can not auto detect cartridge information."));
  EXPECT_TRUE(unknown.out.contains("Identification key: " + keyOf(unknownImage.mid(16 + 131072 - 8192, 8192))))
      << shown(unknown);
  // --auto refuses such a cartridge and writes nothing.
  const CliRun dump = cli({"dump", "--auto", file("never.nes")});
  EXPECT_EQ(dump.exitCode, 1) << shown(dump);
  EXPECT_FALSE(QFile::exists(file("never.nes")));
}

// A bank of one byte throughout is what an empty slot or a cartridge
// without contact reads, and both such banks are keys of the game table:
// info names the entry but says what the bank is, and --auto refuses it.
TEST_F(CliReaderTest, ABankOfOneByteIsNotTakenForTheCartridge) {
  const struct {
    char fill;
    const char* entry;
    const char* line;
  } cases[] = {
      {'\xFF', "Description: BioHazard (Chi, Decrypted WXN)", "Every byte the cartridge shows at $E000-$FFFF is 0xFF"},
      {'\x00', "Description: Bao Xiao Tien Guo (Chi, Alt)", "Every byte the cartridge shows at $E000-$FFFF is 0x00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    QByteArray image = syntheticImage(0, 32768, 8192, false, false, 16);
    image.replace(16 + 32768 - 8192, 8192, QByteArray(8192, c.fill));
    if (!mount(image)) return;
    const CliRun info = cli({"info"});
    EXPECT_EQ(info.exitCode, 0) << shown(info);
    EXPECT_TRUE(info.out.contains(c.entry)) << shown(info);
    EXPECT_TRUE(info.out.contains(c.line)) << shown(info);
    const CliRun dump = cli({"dump", "--auto", file("never.nes")});
    EXPECT_EQ(dump.exitCode, 1) << shown(dump);
    EXPECT_TRUE(dump.out.contains("--auto does not take a bank of one byte throughout")) << shown(dump);
    EXPECT_FALSE(QFile::exists(file("never.nes")));
    // Stated outright, the same cartridge is read.
    const CliRun given = cli({"dump", "-m", "0", "--prg", "32K", "--chr", "8K", file("given.nes")});
    EXPECT_EQ(given.exitCode, 0) << shown(given);
    EXPECT_TRUE(readAll(file("given.nes")).mid(16) == image.mid(16));
    reader_.unmount();
  }
}

// A cartridge the game table does not know by its key, but a (custom)
// cartridge list knows by its chips: the dump is verified and offers its
// measured key in a line that the game table's generator takes.
TEST_F(CliReaderTest, VerifiedDumpOffersItsMeasuredKeyForTheGameTable) {
  QByteArray image = syntheticImage(0, 32768, 8192, false, false, 42);
  test_support::forceCrc32(reinterpret_cast<uint8_t*>(image.data()) + 16 + 24576, 8192, 0x13572468u);
  if (!mount(image)) return;
  const QString list = file("list.txt");
  ASSERT_TRUE(writeAll(list, (listLine("1942", "1942 (Jpn, USA)", image) + "\n").toUtf8()));
  const QString out = file("1942.nes");
  const CliRun run = cli({"dump", "-m", "0", "--prg", "32K", "--chr", "8K", "--list", list, "--json", out});
  ASSERT_EQ(run.exitCode, 0) << shown(run);
  EXPECT_TRUE(run.out.contains("Verified against the cartridge list: 1942 (Jpn, USA) (board nrom, PCB NES-NROM-256)."))
      << shown(run);
  EXPECT_TRUE(run.out.contains("Identification key: 13572468")) << shown(run);
  const QJsonObject measured = run.result().value("measuredKey").toObject();
  EXPECT_EQ(measured.value("entry").toString(), "1942");
  const QString line = measured.value("line").toString();
  EXPECT_EQ(line, "1942 (Jpn, USA)\t13572468");

  // The saved image passes verify against the same list.
  const CliRun verify = runCli({"verify", "--list", list, out});
  EXPECT_EQ(verify.exitCode, 0) << shown(verify);

#ifdef HOLVIN_GAMEDB_GENERATE
  QByteArray keys = readAll(HOLVIN_DATA_DIR "/measured-keys.tsv");
  ASSERT_FALSE(keys.isEmpty());
  if (!keys.endsWith('\n')) keys += '\n';
  ASSERT_TRUE(writeAll(file("keys.tsv"), keys + line.toUtf8() + '\n'));
  QProcess generate;
  generate.start(HOLVIN_GAMEDB_GENERATE,
                 {"--softlist", HOLVIN_DATA_DIR "/nes-softlist.xml", "--boards", HOLVIN_DATA_DIR "/board-mappers.tsv",
                  "--pinned", HOLVIN_DATA_DIR "/gamedb-pinned-rows.tsv", "--keys", file("keys.tsv"), "--rows",
                  QString::number(kGameRecordCount), "--output", file("table.cpp")});
  ASSERT_TRUE(generate.waitForFinished(120000));
  EXPECT_EQ(generate.exitCode(), 0) << generate.readAllStandardError().toStdString();
  const QString table = QString::fromUtf8(readAll(file("table.cpp")));
  EXPECT_TRUE(table.contains(QRegularExpression("\\{\"1942 \\(Jpn, USA\\)\".*0x13572468u")))
      << "the key did not reach the row";
#endif
}

// A verified dump's header takes the list's mirroring and battery, in a
// NES 2.0 header as in an iNES one (--nes2 used to write them over with the
// settings' horizontal and no battery, after the log had said otherwise).
TEST_F(CliReaderTest, TheListsMirroringAndBatteryReachEitherHeader) {
  const QByteArray image = syntheticImage(0, 32768, 8192, false, false, 43);
  if (!mount(image)) return;
  QString line = listLine("cart", "Vertical Battery Cart", image);
  QStringList fields = line.split('\t');
  fields[4] = "2";
  fields[5] = "1";
  const QString list = file("list.txt");
  ASSERT_TRUE(writeAll(list, (fields.join('\t') + "\n").toUtf8()));
  const QStringList formats[] = {{}, {"--nes2"}, {"--nes2", "--passes", "2"}};
  for (const QStringList& format : formats) {
    SCOPED_TRACE(format.join(' ').toStdString());
    const QString out = file("cart.nes");
    const CliRun run = cli(QStringList{"dump", "-m", "0", "--prg", "32K", "--chr", "8K", "--list", list} + format +
                           QStringList{out});
    ASSERT_EQ(run.exitCode, 0) << shown(run);
    EXPECT_TRUE(run.out.contains("The saved header takes the list's mirroring (vertical) and battery (yes)."))
        << shown(run);
    const QByteArray dumped = readAll(out);
    ASSERT_EQ(dumped.size(), image.size());
    EXPECT_EQ(uint8_t(dumped[6]), 0x03) << "mapper 0, vertical, battery";
    EXPECT_EQ(uint8_t(dumped[7]) & 0x0C, format.isEmpty() ? 0x00 : 0x08);
  }
}

// An 8 KiB PRG (Galaxian's) answers the same bytes in both halves of the
// 16 KiB an image holds at the least: such a dump is verified against the
// list's 8 KiB chip, and so is its image afterwards.
TEST_F(CliReaderTest, AnEightKibPrgIsVerifiedInTheSmallestImage) {
  const QByteArray small = syntheticImage(0, 16384, 8192, false, false, 44);
  QByteArray image = small;
  image.replace(16 + 8192, 8192, small.mid(16, 8192));
  if (!mount(image)) return;
  QStringList fields = listLine("gal", "Small PRG Cart", image).split('\t');
  fields[6] = "8192";
  fields[7] = hex8(crcOf(image.mid(16, 8192)));
  const QString list = file("list.txt");
  ASSERT_TRUE(writeAll(list, (fields.join('\t') + "\n").toUtf8()));
  const QString out = file("gal.nes");
  const CliRun run = cli({"dump", "-m", "0", "--prg", "16K", "--chr", "8K", "--list", list, out});
  ASSERT_EQ(run.exitCode, 0) << shown(run);
  EXPECT_TRUE(run.out.contains("Verified against the cartridge list: Small PRG Cart")) << shown(run);
  EXPECT_TRUE(run.out.contains(
      "The cartridge's PRG chip is 8 KiB, smaller than an image can state: the 16 KiB read hold it 2 times over."))
      << shown(run);
  EXPECT_FALSE(run.out.contains("repeats its first")) << shown(run);
  EXPECT_TRUE(readAll(out).mid(16) == image.mid(16));
  const CliRun verify = runCli({"verify", "--list", list, out});
  EXPECT_EQ(verify.exitCode, 0) << shown(verify);
}

TEST_F(CliReaderTest, AutoDumpOfACartridgeWhoseKeyIsKnownOffersNoLine) {
  const QByteArray image = listedNromImage();
  if (!mount(image)) return;
  const QString list = file("list.txt");
  ASSERT_TRUE(writeAll(list, (listLine("smb", "Super Mario Bros. (World)", image) + "\n").toUtf8()));
  const CliRun run = cli({"dump", "--auto", "--list", list, "--json", file("smb.nes")});
  ASSERT_EQ(run.exitCode, 0) << shown(run);
  EXPECT_TRUE(run.out.contains("The game table already knows identification key D79B6C3D")) << shown(run);
  EXPECT_FALSE(run.result().value("measuredKey").toObject().contains("line"));
}

TEST_F(CliReaderTest, BatteryRamRoundTrips) {
  const QByteArray original = syntheticSave(8192, 1);
  if (!mount(syntheticImage(4, 131072, 131072, false, true, 3), {}, original)) return;
  const CliRun read = cli({"read-ram", "-m", "4", "--ram", "8K", file("before.sav")});
  EXPECT_EQ(read.exitCode, 0) << shown(read);
  EXPECT_TRUE(readAll(file("before.sav")) == original);

  const QByteArray replacement = syntheticSave(8192, 2);
  ASSERT_TRUE(writeAll(file("new.sav"), replacement));
  const CliRun write = cli({"write-ram", "-m", "4", "--ram", "8K", file("new.sav")});
  EXPECT_EQ(write.exitCode, 0) << shown(write);
  const CliRun back = cli({"read-ram", "-m", "4", "--ram", "8K", file("after.sav")});
  EXPECT_EQ(back.exitCode, 0) << shown(back);
  EXPECT_TRUE(readAll(file("after.sav")) == replacement);

  // A longer save is written as far as the RAM reaches, and the run says so.
  ASSERT_TRUE(writeAll(file("long.sav"), replacement + QByteArray(8192, '\x77')));
  const CliRun longSave = cli({"write-ram", "-m", "4", "--ram", "8K", file("long.sav")});
  EXPECT_EQ(longSave.exitCode, 0) << shown(longSave);
  EXPECT_TRUE(longSave.out.contains("holds 16384 bytes, more than the 8192 bytes of RAM chosen: only the first 8192 "
                                    "are written."))
      << shown(longSave);

  // A save shorter than the RAM is refused by the worker as a file error.
  ASSERT_TRUE(writeAll(file("short.sav"), replacement.left(4096)));
  const CliRun shortSave = cli({"write-ram", "-m", "4", "--ram", "8K", file("short.sav")});
  EXPECT_EQ(shortSave.exitCode, 4) << shown(shortSave);
  EXPECT_TRUE(shortSave.out.contains("holds 4096 bytes, fewer than the 8192 bytes of RAM chosen. Nothing was written."))
      << shown(shortSave);
  EXPECT_TRUE(shortSave.out.contains(">Operation failure."));
}

TEST_F(CliReaderTest, FlashProgramsTheRewritableBoard) {
  if (!mount(syntheticImage(0, 32768, 8192, false, false, 5), {"--flash", "--blank-flash"})) return;
  const QByteArray build = syntheticImage(0, 32768, 8192, false, false, 6);
  ASSERT_TRUE(writeAll(file("build.nes"), build));
  const CliRun flash = cli({"flash", file("build.nes")});
  EXPECT_EQ(flash.exitCode, 0) << shown(flash);
  const CliRun dump = cli({"dump", "-m", "0", "--prg", "32K", "--chr", "8K", file("back.nes")});
  EXPECT_EQ(dump.exitCode, 0) << shown(dump);
  EXPECT_TRUE(readAll(file("back.nes")).mid(16) == build.mid(16));

  // Bytes after what the header counts are not written, and the run says so.
  ASSERT_TRUE(writeAll(file("longer.nes"), build + QByteArray(100, '\x55')));
  const CliRun longer = cli({"flash", file("longer.nes")});
  EXPECT_EQ(longer.exitCode, 0) << shown(longer);
  EXPECT_TRUE(longer.out.contains(file("longer.nes") +
                                  " holds 100 bytes after the PRG and CHR its header counts; they are not written."))
      << shown(longer);

  // An image the flash would write wrongly is a file error.
  QByteArray trainer = build;
  trainer[6] = char(trainer[6] | 0x04);
  ASSERT_TRUE(writeAll(file("trainer.nes"), trainer));
  const CliRun refused = cli({"flash", file("trainer.nes")});
  EXPECT_EQ(refused.exitCode, 4) << shown(refused);
  EXPECT_TRUE(refused.out.contains("512-byte trainer")) << shown(refused);

  // The image's header names the mapper; a --mapper that says otherwise is refused.
  const CliRun wrong = cli({"flash", "-m", "4", file("build.nes")});
  EXPECT_EQ(wrong.exitCode, 2) << shown(wrong);
  EXPECT_TRUE(wrong.out.contains("not for mapper 4"));
}

// A reader that stops answering part-way (its counts of batches and reads
// are the virtual reader's fault options) is named as the cause, before
// whatever the run's own failure line makes of the missing bytes, and the
// file already at the output path is left as it was.
TEST_F(CliReaderTest, AReaderThatStopsAnsweringIsNamedAsTheCause) {
  const QByteArray before("an earlier dump");
  const QString cause = "The reader stopped answering: ";
  const struct {
    int mapper;
    QStringList fault;
    QString verb;       // before the reader's path
    QString what;       // after it
    QString thenLine;   // the run's own line after it; empty: the cause is the last line
    bool info = false;  // info instead of dump
  } cases[] = {
      // The port's initialisation is the run's first batch.
      {0, {"--fail-writes-after=1"}, "writing ", "/CMD.CMD failed (", "Initialize device error."},
      // A bank switch that does not arrive ends the script's entry point.
      {4, {"--fail-writes-after=3"}, "writing ", "/CMD.CMD failed (", ""},
      {0, {"--fail-reads-after=5"}, "reading ", "/DUMP.ROM failed (",
       "Dump incomplete: fewer bytes were read than the sizes ask for."},
      {0, {"--short-reads-after=5"}, "reading ", "/DUMP.ROM delivered 6144 of 8192 bytes.",
       "Dump incomplete: fewer bytes were read than the sizes ask for."},
      {0, {"--vanish-after=7"}, "reading ", "/DUMP.ROM failed (", "Dump incomplete"},
      // Identification (info, and dump's own before the worker) the same way.
      {0, {"--fail-writes-after=0"}, "writing ", "/CMD.CMD failed (", "Initialize device error.", true},
      {0, {"--fail-reads-after=2"}, "reading ", "/DUMP.ROM failed (", "Read ROM error.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault.join(' ').toStdString());
    if (!mount(syntheticImage(c.mapper, 32768, 8192, false, false, 9), c.fault)) return;
    const QString out = file("game.nes");
    ASSERT_TRUE(writeAll(out, before));
    const CliRun run = c.info ? cli({"info"})
                              : cli({"dump", "-m", QString::number(c.mapper), "--prg", "32K", "--chr", "8K", out});
    EXPECT_EQ(run.exitCode, 1) << shown(run);
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    const QStringList named = lines.filter(cause);
    ASSERT_EQ(named.size(), 1) << shown(run);
    const int at = lines.indexOf(named.first());
    const QString reader = QString::fromStdString(reader_.mountPoint());
    EXPECT_TRUE(lines[at].startsWith(cause + c.verb + reader + c.what)) << shown(run);
    EXPECT_TRUE(lines[at].endsWith(". Check that it is still connected, then try again.")) << shown(run);
    const QString next = lines.value(at + 1);
    if (c.thenLine.isEmpty()) {
      EXPECT_EQ(next, ">Operation failure.") << shown(run);
    } else {
      EXPECT_TRUE(next.startsWith(c.thenLine)) << shown(run);
    }
    EXPECT_EQ(readAll(out), before);
    reader_.unmount();
  }
}

// A drive at --reader whose reads fail is no reader to the search, but the
// user learns why rather than only that none was found.
TEST_F(CliReaderTest, AReaderWhoseProbeFailsSaysWhy) {
  if (!mount(syntheticImage(0, 32768, 8192, false, false, 9), {"--fail-reads-after=0"})) return;
  const QString reader = QString::fromStdString(reader_.mountPoint());
  const QString why = "--reader " + reader + " does not answer as a reader: reading " + reader +
                      "/B-DRIVER.DMP failed (";
  const QStringList commands[] = {{"readers"},
                                  {"info"},
                                  {"dump", "-m", "0", "--prg", "32K", "--chr", "8K", file("a.nes")},
                                  {"dump", "--auto", file("a.nes")},
                                  {"update-firmware"}};
  for (const QStringList& command : commands) {
    SCOPED_TRACE(command.join(' ').toStdString());
    const CliRun run = cli(command);
    EXPECT_EQ(run.exitCode, 3) << shown(run);
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.filter(why).size(), 1) << shown(run);
    EXPECT_EQ(lines.filter("Can not found Holvin.").size(), 1) << shown(run);
  }
  EXPECT_FALSE(QFile::exists(file("a.nes")));
}

// While another process holds the reader (here this test, as the window or
// a second holvin-cli would), every command that would talk to it says so
// and sends nothing: the cartridge, its save and the files stay as they were.
TEST_F(CliReaderTest, AReaderHeldByAnotherRunIsLeftAlone) {
  const QByteArray image = syntheticImage(4, 131072, 131072, false, true, 13);
  const QByteArray save = syntheticSave(8192, 4);
  if (!mount(image, {}, save)) return;
  const QByteArray earlier("an earlier dump");
  ASSERT_TRUE(writeAll(file("game.nes"), earlier));
  ASSERT_TRUE(writeAll(file("new.sav"), syntheticSave(8192, 5)));
  const QString busy =
      "The reader is busy with another run (the window or holvin-cli): nothing was sent to it. Try again when that "
      "run has ended.";
  {
    const ReaderLock otherRun(reader_.mountPoint());
    ASSERT_TRUE(otherRun.held());
    const QStringList commands[] = {
        {"info"},
        {"dump", "-m", "4", "--prg", "128K", "--chr", "128K", file("game.nes")},
        {"dump", "--auto", file("game.nes")},
        {"read-ram", "-m", "4", "--ram", "8K", file("read.sav")},
        {"write-ram", "-m", "4", "--ram", "8K", file("new.sav")},
        {"update-firmware"},
    };
    for (const QStringList& command : commands) {
      SCOPED_TRACE(command.join(' ').toStdString());
      const CliRun run = cli(command);
      EXPECT_EQ(run.exitCode, 1) << shown(run);
      EXPECT_TRUE(run.out.contains(busy)) << shown(run);
    }
  }
  EXPECT_EQ(readAll(file("game.nes")), earlier);
  EXPECT_FALSE(QFile::exists(file("read.sav")));
  EXPECT_EQ(QDir(work_.path()).entryList({"*-cartridge-*"}), QStringList()) << "a save was read for keeping";
  // Let go, the reader answers again, with the cartridge's own save.
  const CliRun back = cli({"read-ram", "-m", "4", "--ram", "8K", file("back.sav")});
  EXPECT_EQ(back.exitCode, 0) << shown(back);
  EXPECT_TRUE(readAll(file("back.sav")) == save);
}

// Outputs that cannot take the file are refused before the cartridge is
// read: the reader's own drive (where not even a trial file may go), a folder
// that takes no new files (/proc), a device, pipe or socket, which the save
// would replace with a plain file (`dump /dev/null` as root did), a name
// longer than the folder takes, and a link into a folder that is not there
// (the save writes what the link names; it used to fail after the dump).
TEST_F(CliReaderTest, UnfitFilesAreRefusedBeforeTheCartridgeIsTouched) {
  if (!mount(syntheticImage(0, 32768, 8192, false, true, 14), {}, syntheticSave(8192, 5))) return;
  ASSERT_EQ(mkfifo(QFile::encodeName(file("pipe")).constData(), 0644), 0);
  ASSERT_TRUE(QFile::link(file("pipe"), file("link.nes")));
  ASSERT_TRUE(QFile::link(file("missing/game.nes"), file("nowhere.nes")));
  const QString onReader = QString::fromStdString(reader_.mountPoint()) + "/game.nes";
  const QString drive = QString(": the folder %1 is a reader's drive, which takes no files of its own")
                            .arg(QString::fromStdString(reader_.mountPoint()));
  const struct {
    QStringList arguments;
    QString target;
    QString line;
    QString verb = "Cannot write ";
  } cases[] = {
      {{"dump", "-m", "0", "--prg", "32K", "--chr", "8K"}, onReader, drive},
      {{"read-ram", "-m", "0", "--ram", "8K"}, onReader, drive},
      {{"dump", "-m", "0", "--prg", "32K", "--chr", "8K"}, "/proc/game.nes",
       ": no new file of that name can be made in /proc"},
      {{"dump", "-m", "0", "--prg", "32K", "--chr", "8K"}, file("nowhere.nes"),
       ": the folder " + file("missing") + " does not exist or is not writable"},
      {{"dump", "-m", "0", "--prg", "32K", "--chr", "8K"}, file("pipe"), ": it is a device, a pipe or a socket"},
      {{"dump", "-m", "0", "--prg", "32K", "--chr", "8K", "--passes", "2"}, file("link.nes"),
       ": it is a device, a pipe or a socket"},
      {{"read-ram", "-m", "0", "--ram", "8K"}, file("pipe"), ": it is a device, a pipe or a socket"},
      {{"dump", "-m", "0", "--prg", "32K", "--chr", "8K"}, file(QString(300, 'n') + ".nes"),
       ": its name is 304 bytes long, and the folder takes names of at most "},
      // Inputs: an image or a save comes from a file (a pipe is not read:
      // the program would wait for a writer).
      {{"write-ram", "-m", "0", "--ram", "8K"}, file("pipe"), ": it is a device, a pipe or a socket", "Cannot read "},
      {{"flash", "-m", "0"}, file("link.nes"), ": it is a device, a pipe or a socket", "Cannot read "},
      {{"write-ram", "-m", "0", "--ram", "8K"}, "/dev/zero", ": it is a device, a pipe or a socket", "Cannot read "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.arguments.join(' ') + " " + c.target).toStdString());
    const CliRun run = cli(c.arguments + QStringList{c.target});
    EXPECT_EQ(run.exitCode, 4) << shown(run);
    EXPECT_TRUE(run.out.contains(c.verb + c.target + c.line)) << shown(run);
    EXPECT_FALSE(run.out.contains("Start ")) << shown(run);
  }
  EXPECT_FALSE(QFile::exists(onReader));
  struct stat status {};
  ASSERT_EQ(stat(QFile::encodeName(file("pipe")).constData(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// A FAT drive (a USB stick, a memory card) takes no ':' or '?' in a name,
// though the folder's permissions and a trial file of another name say it
// is writable: such a name used to be found out by the save, after the
// whole cartridge had been read. A name FAT takes is dumped there as
// anywhere, also over an earlier dump.
TEST_F(CliReaderTest, ANameTheFoldersFilesystemRefusesIsRefusedBeforeTheCartridgeIsRead) {
  const QByteArray image = syntheticImage(0, 32768, 8192, false, true, 21);
  if (!mount(image, {}, syntheticSave(8192, 6))) return;
  const FatFolder fat;
  ASSERT_EQ(fat.unavailable(), "");
  const QString drive = QString::fromStdString(fat.path());
  const struct {
    QStringList arguments;
    QString name;
  } refused[] = {
      {{"dump", "-m", "0", "--prg", "32K", "--chr", "8K"}, "Zelda: Link.nes"},
      {{"dump", "-m", "0", "--prg", "32K", "--chr", "8K", "--passes", "2"}, "Zelda: Link.nes"},
      {{"read-ram", "-m", "0", "--ram", "8K"}, "Save?.sav"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE((c.arguments.join(' ') + " " + c.name).toStdString());
    const QString target = drive + "/" + c.name;
    const CliRun run = cli(c.arguments + QStringList{target});
    EXPECT_EQ(run.exitCode, 4) << shown(run);
    EXPECT_TRUE(run.out.contains("Cannot write " + target + ": no new file of that name can be made in " + drive +
                                 " (Operation not permitted)"))
        << shown(run);
    EXPECT_FALSE(run.out.contains("Start ")) << shown(run);
  }
  EXPECT_EQ(QDir(drive).entryList(QDir::Files | QDir::Hidden), QStringList());
  // Twice: the second save replaces the first image (this FAT keeps no
  // permissions to copy onto the new file, and refuses to change them).
  for (int time = 0; time < 2; ++time) {
    const CliRun fine = cli({"dump", "-m", "0", "--prg", "32K", "--chr", "8K", drive + "/Zelda - Link.nes"});
    EXPECT_EQ(fine.exitCode, 0) << shown(fine);
    EXPECT_TRUE(readAll(drive + "/Zelda - Link.nes").mid(16) == image.mid(16));
    EXPECT_EQ(QDir(drive).entryList(QDir::Files | QDir::Hidden), QStringList{"Zelda - Link.nes"});
  }
}

// Starts holvin-cli with `arguments`, its standard output on `out` and its
// standard error on `err` (-1: /dev/null), with `defaultSignals` at their
// default action as a shell leaves them. The child's pid, or -1.
pid_t spawnCliWithBytes(const std::vector<QByteArray>& arguments, int out, int err,
                        std::initializer_list<int> defaultSignals) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, out, STDOUT_FILENO);
  if (err >= 0) {
    posix_spawn_file_actions_adddup2(&files, err, STDERR_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signal : defaultSignals) sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  std::vector<QByteArray> words{QByteArray(HOLVIN_CLI_EXECUTABLE)};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (QByteArray& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, HOLVIN_CLI_EXECUTABLE, &files, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  return spawned == 0 ? child : -1;
}

pid_t spawnCli(const QStringList& arguments, int out, int err, std::initializer_list<int> defaultSignals) {
  std::vector<QByteArray> words;
  for (const QString& argument : arguments) words.push_back(argument.toLocal8Bit());
  return spawnCliWithBytes(words, out, err, defaultSignals);
}

int waitFor(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// Runs holvin-cli with its standard output and error on a pipe that nobody
// reads any more, with SIGPIPE at its default as a shell leaves it. The
// wait status, or -1 when it could not be started.
int runIntoAClosedPipe(const QStringList& arguments) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return -1;
  close(ends[0]);
  const pid_t child = spawnCli(arguments, ends[1], ends[1], {SIGPIPE});
  close(ends[1]);
  return child < 0 ? -1 : waitFor(child);
}

// Output that nobody reads (`holvin-cli dump ... | head -1` after head has
// gone) does not end the run: the dump is saved, the RAM written.
TEST_F(CliReaderTest, OutputNobodyReadsDoesNotCutARunShort) {
  const QByteArray image = syntheticImage(4, 131072, 131072, false, true, 12);
  const QByteArray save = syntheticSave(8192, 3);
  ASSERT_TRUE(writeAll(file("new.sav"), save));
  if (!mount(image)) return;
  const QString reader = QString::fromStdString(reader_.mountPoint());
  const struct {
    QStringList arguments;
    QString written;  // the file the run saves; empty for write-ram
  } cases[] = {
      {{"dump", "--reader", reader, "-m", "4", "--prg", "128K", "--chr", "128K", file("text.nes")}, file("text.nes")},
      {{"dump", "--json", "--reader", reader, "-m", "4", "--prg", "128K", "--chr", "128K", file("json.nes")},
       file("json.nes")},
      {{"write-ram", "--reader", reader, "-m", "4", "--ram", "8K", file("new.sav")}, QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const int status = runIntoAClosedPipe(c.arguments);
    ASSERT_NE(status, -1);
    EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (!c.written.isEmpty()) {
      EXPECT_TRUE(readAll(c.written).mid(16) == image.mid(16));
    }
  }
  const CliRun back = cli({"read-ram", "-m", "4", "--ram", "8K", file("back.sav")});
  EXPECT_EQ(back.exitCode, 0) << shown(back);
  EXPECT_TRUE(readAll(file("back.sav")) == save) << "the RAM write did not finish";
}

// A dump in passes ended by a signal (Ctrl-C, a closed terminal, `timeout`)
// leaves none of its pass files in the user's folder. The reader stops
// answering in the second pass (after the identification's 3 batches and
// reads and the first pass's 8), so the run cannot end by itself before the
// signal; it is sent once the second pass has begun, and the reader then
// goes, freeing whatever request of the run still waits on it.
TEST_F(CliReaderTest, ASignalThatEndsAPassDumpTakesItsFilesAlong) {
  const QByteArray image = syntheticImage(0, 32768, 8192, false, false, 13);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    VirtualReader reader;
    QString error;
    ASSERT_TRUE(mountImage(reader, image, {"--hang-after=14"}, QByteArray(), &error)) << error.toStdString();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    const pid_t child = spawnCli({"dump", "--reader", QString::fromStdString(reader.mountPoint()), "-m", "0", "--prg",
                                  "32K", "--chr", "8K", "--passes", "3", folder.filePath("game.nes")},
                                 ends[1], -1, {SIGINT, SIGTERM, SIGHUP});
    close(ends[1]);
    ASSERT_GT(child, 0);
    std::FILE* out = fdopen(ends[0], "r");
    ASSERT_NE(out, nullptr);
    QString seen;
    char line[4096];
    while (!seen.contains("Pass 2 of 3") && std::fgets(line, sizeof line, out)) seen += QString::fromLocal8Bit(line);
    const bool inSecondPass = seen.contains("Pass 2 of 3");
    if (inSecondPass) ::kill(child, signal);
    reader.unmount();
    while (std::fgets(line, sizeof line, out)) seen += QString::fromLocal8Bit(line);
    std::fclose(out);
    const int status = waitFor(child);
    ASSERT_TRUE(inSecondPass) << seen.toStdString();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "wait status " << status;
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString(), "")
        << seen.toStdString();
  }
}

// Reads lines from `out` into `seen` until `text` shows; false at the end
// of the output first.
bool readUntil(std::FILE* out, QString* seen, const QString& text) {
  char line[4096];
  while (!seen->contains(text)) {
    if (!std::fgets(line, sizeof line, out)) return false;
    *seen += QString::fromLocal8Bit(line);
  }
  return true;
}

void readToEnd(std::FILE* out, QString* seen) {
  char line[4096];
  while (std::fgets(line, sizeof line, out)) *seen += QString::fromLocal8Bit(line);
}

// A save going into the cartridge, or firmware into the reader, is not cut
// in half by the first Ctrl-C, SIGTERM or SIGHUP: the reader pauses at the
// write, the signal comes, the reader goes on, the write ends whole and only
// then does the program end as the signal asks. A second signal ends it at
// once. (A program blocked on the paused request runs its handler only when
// the reader answers: the test lets the reader go on right after the
// signal, and pauses it again where the second signal must land.)
TEST_F(CliReaderTest, TheFirstSignalLetsAWriteEndWhole) {
  const QByteArray replacement = syntheticSave(8192, 7);
  ASSERT_TRUE(writeAll(file("new.sav"), replacement));
  struct Case {
    const char* what;
    QStringList command;
    QStringList simOptions;  // the pauses: at the write, and at the read-back
    const char* writing;     // the line before it
    std::vector<int> sent;  // the signals, in order
    const char* endLine;     // shown when the write ended whole (one signal)
  };
  const QStringList writeRam{"write-ram", "-m", "4", "--ram", "8K", file("new.sav")};
  const QStringList update{"update-firmware"};
  const Case cases[] = {
      {"Ctrl-C", writeRam, {"--pause-after=8"}, "Start write SRAM...", {SIGINT}, ">Success!"},
      {"SIGTERM", writeRam, {"--pause-after=8"}, "Start write SRAM...", {SIGTERM}, ">Success!"},
      {"SIGHUP", writeRam, {"--pause-after=8"}, "Start write SRAM...", {SIGHUP}, ">Success!"},
      {"Ctrl-C twice", writeRam, {"--pause-after=8", "--pause-after=9"}, "Start write SRAM...", {SIGINT, SIGINT},
       nullptr},
      {"Ctrl-C in a firmware update", update, {"--firmware=FW301", "--pause-after=40"}, "updating...", {SIGINT},
       "Update firmware successful."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reader_.unmount();
    if (!mount(syntheticImage(4, 131072, 131072, false, true, 15), c.simOptions, syntheticSave(8192, 6))) return;
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    QStringList arguments = c.command;
    arguments.insert(1, "--reader");
    arguments.insert(2, QString::fromStdString(reader_.mountPoint()));
    const pid_t child = spawnCli(arguments, ends[1], ends[1], {SIGINT, SIGTERM, SIGHUP});
    close(ends[1]);
    ASSERT_GT(child, 0);
    std::FILE* out = fdopen(ends[0], "r");
    ASSERT_NE(out, nullptr);
    QString seen;
    const bool writing = readUntil(out, &seen, c.writing);
    if (writing) ::kill(child, c.sent.front());
    ::kill(reader_.pid(), SIGUSR1);
    // The notice comes once the write's first request is answered; the
    // program then goes on, as far as the next pause when there is one.
    const bool noticed = writing && readUntil(out, &seen, "Press Ctrl-C again to end at once.");
    if (c.sent.size() > 1) {
      if (noticed) ::kill(child, c.sent.back());
      const int ended = waitFor(child);
      ::kill(reader_.pid(), SIGUSR1);
      readToEnd(out, &seen);
      std::fclose(out);
      ASSERT_TRUE(noticed) << seen.toStdString();
      EXPECT_TRUE(WIFSIGNALED(ended) && WTERMSIG(ended) == c.sent.back()) << "wait status " << ended;
      EXPECT_FALSE(seen.contains(">Success!")) << seen.toStdString();
      continue;
    }
    readToEnd(out, &seen);
    std::fclose(out);
    const int status = waitFor(child);
    ASSERT_TRUE(noticed) << seen.toStdString();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sent.back()) << "wait status " << status;
    EXPECT_TRUE(seen.contains(c.endLine)) << seen.toStdString();
    if (c.command == writeRam) {
      const CliRun back = cli({"read-ram", "-m", "4", "--ram", "8K", file("back.sav")});
      EXPECT_EQ(back.exitCode, 0) << shown(back);
      EXPECT_TRUE(readAll(file("back.sav")) == replacement);
    }
  }
}

// Reads the process's standard output and error until `text` shows in the
// one asked for; false when the process ends first.
bool awaitOutput(QProcess& process, QString* out, QString* err, const QString& text, bool inError) {
  for (;;) {
    *out += QString::fromUtf8(process.readAllStandardOutput());
    *err += QString::fromUtf8(process.readAllStandardError());
    if ((inError ? err : out)->contains(text)) return true;
    if (process.state() == QProcess::NotRunning) return false;
    process.waitForReadyRead(1000);
  }
}

// Ctrl-C, SIGTERM or SIGHUP during the erase wait of a flash: the chip of
// this reader never finishes erasing, so only the cancel can end the wait
// before the worker's limit of 128 polls. The signal is sent once the erase
// has started; the cancel is seen at the next poll, however long that takes.
// After Ctrl-C the program ends with its exit code; asked to end by SIGTERM
// or SIGHUP, it ends as that signal ends a program, after its last lines.
TEST_F(CliReaderTest, AnEndingSignalDuringTheEraseWaitCancelsTheFlash) {
  if (!mount(syntheticImage(0, 32768, 8192, false, false, 5), {"--flash", "--blank-flash", "--erase-polls=1000000"}))
    return;
  ASSERT_TRUE(writeAll(file("build.nes"), syntheticImage(0, 32768, 8192, false, false, 6)));
  const struct {
    int signal;
    int count;
    const char* name;
    const char* notice;
  } cases[] = {
      {SIGINT, 1, "Ctrl-C", "Press Ctrl-C again to end at once."},
      {SIGINT, 2, "Ctrl-C", "Press Ctrl-C again to end at once."},
      {SIGTERM, 1, "SIGTERM", "A second signal ends it at once."},
      {SIGHUP, 1, "SIGHUP", "A second signal ends it at once."},
      {SIGTERM, 2, "SIGTERM", "A second signal ends it at once."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " x" + std::to_string(c.count));
    QProcess process;
    process.start(HOLVIN_CLI_EXECUTABLE,
                  {"flash", "--reader", QString::fromStdString(reader_.mountPoint()), file("build.nes")});
    QString out;
    QString err;
    ASSERT_TRUE(awaitOutput(process, &out, &err, "Start erase PRG...", false)) << out.toStdString();
    ASSERT_GT(process.processId(), 0);
    ::kill(static_cast<pid_t>(process.processId()), c.signal);
    bool secondLanded = false;
    if (c.count == 2) {
      // The second signal, once the first was taken, ends the program at once
      // - unless the worker saw the first one and ended before it arrived.
      ASSERT_TRUE(awaitOutput(process, &out, &err, c.notice, true)) << err.toStdString();
      const qint64 pid = process.processId();  // 0 once the program has ended
      if (process.state() == QProcess::Running && pid > 0) {
        ::kill(static_cast<pid_t>(pid), c.signal);
        secondLanded = true;
      }
    }
    ASSERT_TRUE(process.waitForFinished(120000));
    out += QString::fromUtf8(process.readAllStandardOutput());
    err += QString::fromUtf8(process.readAllStandardError());
    if (secondLanded && process.exitStatus() == QProcess::CrashExit) {
      EXPECT_EQ(process.exitCode(), c.signal);
      continue;
    }
    EXPECT_TRUE(err.contains(c.notice)) << err.toStdString();
    if (c.signal == SIGINT) {
      EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(process.exitCode(), 1) << out.toStdString() << err.toStdString();
    } else {
      EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
      EXPECT_EQ(process.exitCode(), c.signal);  // the signal that ended it
    }
    EXPECT_TRUE(out.contains(QStringLiteral("Flash cancelled with %1").arg(c.name))) << out.toStdString();
    EXPECT_TRUE(out.trimmed().endsWith(">Operation failure.")) << out.toStdString();
    EXPECT_FALSE(out.contains("did not finish erasing")) << "the wait ran to its limit instead";
  }
}

TEST_F(CliReaderTest, ReadersAndFirmwareUpdate) {
  if (!mount(syntheticImage(0, 32768, 8192, false, false, 8), {"--firmware=FW301"})) return;
  const CliRun before = cli({"readers", "--json"});
  EXPECT_EQ(before.exitCode, 0) << shown(before);
  const QJsonArray readers = before.result().value("readers").toArray();
  ASSERT_EQ(readers.size(), 1);
  EXPECT_EQ(readers[0].toObject().value("path").toString(), QString::fromStdString(reader_.mountPoint()));
  EXPECT_EQ(readers[0].toObject().value("version").toString(), "NES_PCB02_FW301");
  EXPECT_EQ(readers[0].toObject().value("mode").toString(), "normal");

  // An old firmware refuses cartridge operations until it is updated.
  const CliRun refused = cli({"dump", "-m", "0", "--prg", "32K", "--chr", "8K", file("old.nes")});
  EXPECT_EQ(refused.exitCode, 1) << shown(refused);
  EXPECT_TRUE(refused.out.contains("Some function not support this version of the firmware.\nThe reader's firmware "
                                   "is older than the operations need: holvin-cli update-firmware"))
      << shown(refused);

  const CliRun update = cli({"update-firmware"});
  EXPECT_EQ(update.exitCode, 0) << shown(update);
  EXPECT_TRUE(update.out.contains("Update firmware successful."));
  const CliRun after = cli({"readers"});
  EXPECT_TRUE(after.out.contains("NES_PCB02_FW302\tnormal")) << shown(after);
  reader_.unmount();

  // An update that fails half-way leaves the reader in its boot loader, and
  // the run says how to leave it.
  if (!mount(syntheticImage(0, 32768, 8192, false, false, 8), {"--firmware=FW301", "--bad-firmware-block=20"})) return;
  const CliRun failed = cli({"update-firmware"});
  EXPECT_EQ(failed.exitCode, 1) << shown(failed);
  EXPECT_TRUE(failed.out.contains("Upgrade firmware failed!\nThe reader stays in its boot loader, which cannot reach "
                                  "the cartridge: run holvin-cli update-firmware again to leave it."))
      << shown(failed);
  reader_.unmount();

  // A reader that stops answering during the update is named as the cause.
  if (!mount(syntheticImage(0, 32768, 8192, false, false, 8), {"--firmware=FW301", "--vanish-after=20"})) return;
  const CliRun vanished = cli({"update-firmware"});
  EXPECT_EQ(vanished.exitCode, 1) << shown(vanished);
  EXPECT_TRUE(vanished.out.contains("\nThe reader stopped answering: ")) << shown(vanished);
  reader_.unmount();

  if (!mount(syntheticImage(0, 32768, 8192, false, false, 8), {"--firmware=boot"})) return;
  const CliRun boot = cli({"readers"});
  EXPECT_EQ(boot.exitCode, 0);
  EXPECT_TRUE(boot.out.contains("\tboot loader")) << shown(boot);
  // The boot loader reads 0xFF everywhere, a key the game table lists: no
  // cartridge is named, no key measured, nothing dumped.
  for (const QStringList& arguments :
       {QStringList{"info"}, QStringList{"dump", "--auto", file("boot.nes")},
        QStringList{"dump", "-m", "0", "--prg", "32K", "--chr", "8K", file("boot.nes")},
        QStringList{"read-ram", "-m", "0", "--ram", "8K", file("boot.sav")}}) {
    SCOPED_TRACE(arguments.join(' ').toStdString());
    const CliRun run = cli(arguments);
    EXPECT_EQ(run.exitCode, 1) << shown(run);
    EXPECT_TRUE(run.out.contains("The reader is in its boot loader, which cannot reach the cartridge.")) << shown(run);
    EXPECT_TRUE(run.out.contains("On the command line, holvin-cli update-firmware")) << shown(run);
    EXPECT_FALSE(QFile::exists(file("boot.sav")));
    EXPECT_FALSE(run.out.contains("Description:")) << shown(run);
    EXPECT_FALSE(run.out.contains("Identification key")) << shown(run);
    EXPECT_FALSE(QFile::exists(file("boot.nes")));
  }
}

// A folder holding copies of a reader's three files answers every probe
// and every read, always with the same bytes: a dump from it would be those
// bytes, not a cartridge's. A reader is a drive of its own (a mount point).
TEST_F(CliReaderTest, AFolderWithCopiesOfAReadersFilesIsNoReader) {
  if (!mount(syntheticImage(0, 32768, 8192, false, false, 17))) return;
  QTemporaryDir copies;
  ASSERT_TRUE(copies.isValid());
  for (const char* name : {"CMD.CMD", "B-DRIVER.DMP", "DUMP.ROM"})
    ASSERT_TRUE(QFile::copy(QString::fromStdString(reader_.mountPoint()) + "/" + name, copies.filePath(name)));
  const QString line = "--reader " + copies.path() + " is not the root of a drive (a mount point)";
  for (const QStringList& command :
       {QStringList{"readers"}, QStringList{"info"}, QStringList{"dump", "-m", "0", "--prg", "32K", "--chr", "8K", file("copy.nes")}}) {
    SCOPED_TRACE(command.join(' ').toStdString());
    QStringList arguments = command;
    arguments << "--reader" << copies.path();
    const CliRun run = runCli(arguments);
    EXPECT_EQ(run.exitCode, 3) << shown(run);
    EXPECT_TRUE(run.out.contains(line)) << shown(run);
    EXPECT_TRUE(run.out.contains("Can not found Holvin.")) << shown(run);
  }
  EXPECT_FALSE(QFile::exists(file("copy.nes")));
  // A path that is not there is said so.
  const CliRun missing = runCli({"info", "--reader", copies.filePath("gone")});
  EXPECT_EQ(missing.exitCode, 3) << shown(missing);
  EXPECT_TRUE(missing.out.contains("--reader " + copies.filePath("gone") + " does not exist: no reader is there."))
      << shown(missing);
  // The reader itself, named the same way, is one.
  const CliRun real = runCli({"readers", "--reader", QString::fromStdString(reader_.mountPoint())});
  EXPECT_EQ(real.exitCode, 0) << shown(real);
}

// Failures that need no cartridge: the reader is an empty folder, or is
// not reached because the command line or a file is refused first.
TEST(CliFailures, EachFailureHasItsLineAndExitCode) {
  QTemporaryDir work;
  const QString empty = work.filePath("not-a-reader");
  QDir().mkpath(empty);
  const QString save = work.filePath("game.sav");
  writeAll(save, QByteArray(8192, '\0'));
  const struct {
    QStringList arguments;
    int exitCode;
    const char* line;
  } cases[] = {
      // No reader at the path given.
      {{"readers", "--reader", empty}, 3, "Can not found Holvin."},
      {{"info", "--reader", empty}, 3, "Can not found Holvin."},
      {{"dump", "--reader", empty, "-m", "0", "--prg", "32K", "--chr", "8K", work.filePath("a.nes")}, 3,
       "Can not found Holvin."},
      {{"dump", "--reader", empty, "--auto", work.filePath("a.nes")}, 3, "Can not found Holvin."},
      {{"read-ram", "--reader", empty, "-m", "4", "--ram", "8K", work.filePath("a.sav")}, 3, "Can not found Holvin."},
      {{"write-ram", "--reader", empty, "-m", "4", "--ram", "8K", save}, 3, "Can not found Holvin."},
      {{"update-firmware", "--reader", empty}, 3, "Can not found Holvin."},
      // A mapper without a script.
      {{"dump", "--reader", empty, "-m", "254", "--prg", "32K", "--chr", "8K", work.filePath("a.nes")}, 4,
       "Not exists script file :"},
      // Files that cannot be read or written.
      {{"dump", "--reader", empty, "-m", "0", "--prg", "32K", "--chr", "8K", work.filePath("missing/a.nes")}, 4,
       "does not exist or is not writable"},
      {{"dump", "--reader", empty, "-m", "0", "--prg", "32K", "--chr", "8K", work.path()}, 4, "it is a folder"},
      {{"write-ram", "--reader", empty, "-m", "4", "--ram", "8K", work.filePath("missing.sav")}, 4, "Cannot read"},
      {{"flash", "--reader", empty, work.filePath("missing.nes")}, 4, "Cannot read"},
      // What an operation cannot do without.
      {{"dump", "--reader", empty, "-m", "0", "--prg", "32K", work.filePath("a.nes")}, 2, "needs --chr"},
      {{"read-ram", "--reader", empty, "-m", "4", work.filePath("a.sav")}, 2, "needs --ram"},
      {{"read-ram", "--reader", empty, "-m", "4", "--ram", "64", work.filePath("a.sav")}, 2, "at least 128 bytes"},
      {{"flash", "--reader", empty, save}, 4, "The file does not begin with an iNES header"},
      {{"flash", "--reader", empty, "-m", "0", save}, 4, "The file does not begin with an iNES header"},
      // Sizes the image's header cannot count, or no run can hold.
      {{"dump", "--reader", empty, "-m", "0", "--prg", "24K", "--chr", "8K", work.filePath("a.nes")}, 2,
       "--prg: a PRG size in whole 16K units is needed"},
      {{"dump", "--reader", empty, "-m", "0", "--prg", "8K", "--chr", "8K", work.filePath("a.nes")}, 2,
       "--prg: a PRG size in whole 16K units is needed"},
      {{"dump", "--reader", empty, "-m", "0", "--prg", "32K", "--chr", "7K", work.filePath("a.nes")}, 2,
       "--chr: a CHR size in whole 8K units is needed"},
      {{"dump", "--reader", empty, "-m", "0", "--prg", "60M", "--chr", "8M", work.filePath("a.nes")}, 2,
       "--prg and --chr: 71303184 bytes with the header, more than a run takes (64M)"},
      {{"read-ram", "--reader", empty, "-m", "4", "--ram", "100M", work.filePath("a.sav")}, 2,
       "--ram: 104857600 bytes, more than a run takes (64M with the header's room)"},
      {{"read-ram", "--reader", empty, "-m", "4", "--ram", "64M", work.filePath("a.sav")}, 2,
       "--ram: 67108864 bytes, more than a run takes (64M with the header's room)"},
      // A NES 2.0 header would state the next size up.
      {{"dump", "--reader", empty, "-m", "4", "--prg", "32K", "--chr", "8K", "--nes2", "--ram", "10K",
        work.filePath("a.nes")},
       2, "--ram: 10240 bytes cannot be stated in a NES 2.0 header"},
      {{"dump", "--reader", empty, "-m", "4", "--prg", "32K", "--chr", "8K", "--nes2", "--ram", "100",
        work.filePath("a.nes")},
       2, "--ram: 100 bytes cannot be stated"},
      {{"dump", "--reader", empty, "-m", "4", "--prg", "32K", "--chr", "8K", "--nes2", "--ram", "4M",
        work.filePath("a.nes")},
       2, "--ram: 4194304 bytes cannot be stated"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const CliRun run = runCli(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << shown(run);
    EXPECT_TRUE(run.out.contains(c.line)) << shown(run);
    // Quiet still tells why.
    const CliRun quiet = runCli(c.arguments + QStringList{"--quiet"});
    EXPECT_EQ(quiet.exitCode, c.exitCode);
    EXPECT_TRUE(quiet.out.isEmpty()) << shown(quiet);
    EXPECT_TRUE(quiet.err.contains(c.line)) << shown(quiet);
  }
  EXPECT_EQ(QDir(work.path()).entryList(QDir::Files), QStringList{"game.sav"}) << "a failed run left a file";
}

// verify needs no reader: an image file and a cartridge list.
TEST(CliVerify, GivesTheDumpCheckVerdictForAnImage) {
  QTemporaryDir work;
  const QByteArray image = syntheticImage(0, 32768, 8192, false, false, 11);
  const QString path = work.filePath("game.nes");
  ASSERT_TRUE(writeAll(path, image));
  const struct {
    const char* what;
    QString entry;  // the custom list's one entry; empty: the built-in list
    int exitCode;
    const char* line;
    const char* match;
  } cases[] = {
      {"verified", listLine("test", "Test Cart", image), 0,
       "Verified against the cartridge list: Test Cart (board nrom, PCB NES-NROM-256).", "verified"},
      {"bad dump", listLine("test", "Test Cart", image, 0, 0, "bad"), 1,
       "Matches Test Cart (board nrom, PCB NES-NROM-256), an entry the cartridge list marks as a bad dump", "bad-dump"},
      {"PRG only", listLine("test", "Test Cart", image, 0, 0x1234), 1, "PRG matches Test Cart", "prg-only"},
      {"not listed", listLine("test", "Test Cart", image, 0x1234), 1,
       "Not in the cartridge list: this dump cannot be verified.", "not-listed"},
      {"built-in list", QString(), 1, "Not in the cartridge list: this dump cannot be verified.", "not-listed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QStringList arguments{"verify", path};
    if (!c.entry.isEmpty()) {
      ASSERT_TRUE(writeAll(work.filePath("list.txt"), ("# a list of one\n" + c.entry + "\n").toUtf8()));
      arguments << "--list" << work.filePath("list.txt");
    }
    const CliRun text = runCli(arguments);
    EXPECT_EQ(text.exitCode, c.exitCode) << shown(text);
    EXPECT_TRUE(text.out.contains(c.line)) << shown(text);
    EXPECT_TRUE(text.out.contains("PRG CRC-32: " + keyOf(image.mid(16, 32768)) + ", CHR CRC-32: " +
                                  keyOf(image.mid(16 + 32768))))
        << shown(text);
    const CliRun json = runCli(arguments + QStringList{"--json"});
    const QJsonObject result = json.result();
    EXPECT_EQ(result.value("exitCode").toInt(), c.exitCode);
    EXPECT_EQ(result.value("match").toString(), c.match);
    EXPECT_EQ(result.value("prgCrc32").toString(), keyOf(image.mid(16, 32768)));
    if (c.exitCode == 0) {
      EXPECT_EQ(result.value("entry").toObject().value("name").toString(), "test");
    }
  }
}

TEST(CliVerify, BrokenFilesAreFileErrors) {
  QTemporaryDir work;
  const QByteArray image = syntheticImage(0, 32768, 8192, false, false, 12);
  const QString good = work.filePath("good.nes");
  const QString shortImage = work.filePath("short.nes");
  const QString notInes = work.filePath("rom.bin");
  const QString goodList = work.filePath("list.txt");
  const QString brokenList = work.filePath("broken.txt");
  ASSERT_TRUE(writeAll(good, image));
  ASSERT_TRUE(writeAll(shortImage, image.left(20000)));
  ASSERT_TRUE(writeAll(notInes, image.mid(16)));
  ASSERT_TRUE(writeAll(goodList, (listLine("test", "Test Cart", image) + "\n").toUtf8()));
  ASSERT_TRUE(writeAll(brokenList, "test\tTest Cart\tnrom\n"));
  // With no writer, opening it would wait for one.
  const QString fifo = work.filePath("pipe.nes");
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
  const struct {
    QStringList arguments;
    const char* line;
  } cases[] = {
      {{"verify", work.filePath("missing.nes")}, "Cannot read"},
      {{"verify", work.path()}, "Cannot read"},
      {{"verify", shortImage}, "holds 20000 bytes, fewer than its header counts"},
      {{"verify", notInes}, "is not an iNES image"},
      {{"verify", "--list", work.filePath("missing.txt"), good}, "Cannot use the cartridge list"},
      {{"verify", "--list", brokenList, good}, "line 1"},
      // A stream without end is refused, not read until the memory is full.
      {{"verify", "--list", "/dev/zero", good}, "more than 64 MiB"},
      {{"verify", "--list", "/dev/null", good}, "Cannot use the cartridge list /dev/null: it holds no entries"},
      {{"verify", "/dev/zero"}, "Cannot read /dev/zero: it is a device, a pipe or a socket, not a file"},
      {{"verify", fifo}, "it is a device, a pipe or a socket, not a file"},
      {{"dump", "--reader", work.path(), "-m", "0", "--prg", "32K", "--chr", "8K", "--list", brokenList,
        work.filePath("a.nes")},
       "Cannot use the cartridge list"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const CliRun run = runCli(c.arguments);
    EXPECT_EQ(run.exitCode, 4) << shown(run);
    EXPECT_TRUE(run.out.contains(c.line)) << shown(run);
  }
  EXPECT_FALSE(QFile::exists(work.filePath("a.nes")));
}

// A name with bytes that are not UTF-8 (a Latin-1 "é") would be taken as
// another name (with U+FFFD in their place): the image saved under a name
// nobody asked for, a save read from a file that is not the one named.
TEST(CliFailures, ANameNotInTheSystemsEncodingIsRefused) {
  // holvin-cli runs with this process's locale.
  if (QTextCodec::codecForLocale()->name() != "UTF-8") GTEST_SKIP() << "the locale's encoding is not UTF-8";
  QTemporaryDir work;
  const QByteArray folder = QFile::encodeName(work.path());
  writeAll(work.filePath("save.sav"), QByteArray(8192, '\0'));
  const std::vector<std::vector<QByteArray>> commands = {
      {"dump", "--reader", folder, "-m", "0", "--prg", "32K", "--chr", "8K", folder + "/caf\xe9.nes"},
      {"write-ram", "--reader", folder + "/r\xe9" "ader", "-m", "4", "--ram", "8K", folder + "/save.sav"},
  };
  for (const std::vector<QByteArray>& command : commands) {
    SCOPED_TRACE(command.back().toStdString());
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    const pid_t child = spawnCliWithBytes(command, ends[1], ends[1], {});
    close(ends[1]);
    ASSERT_GT(child, 0);
    std::FILE* out = fdopen(ends[0], "r");
    ASSERT_NE(out, nullptr);
    QString seen;
    readToEnd(out, &seen);
    std::fclose(out);
    const int status = waitFor(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "wait status " << status;
    EXPECT_TRUE(seen.contains("is not valid UTF-8, the system's encoding of names")) << seen.toStdString();
  }
  EXPECT_EQ(QDir(work.path()).entryList(QDir::Files), QStringList{"save.sav"});
}

TEST(CliFailures, WrongCommandLineIsAUsageError) {
  const CliRun run = runCli({"dump", "--prg", "lots", "x.nes"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.out.isEmpty());
  EXPECT_TRUE(run.err.contains("--prg: \"lots\" is not a size")) << shown(run);
  // The help that lists the options of the subcommand given.
  EXPECT_TRUE(run.err.contains("Try 'holvin-cli dump --help'.")) << shown(run);
  const CliRun unknown = runCli({"copy"});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_TRUE(unknown.err.contains("Try 'holvin-cli --help'.")) << shown(unknown);
  // With --json the result comes as a JSON line too, whatever was wrong.
  for (const QStringList& arguments : {QStringList{"dump", "--json", "--bogus", "x.nes"},
                                       QStringList{"verify", "--json", "a.nes", "b.nes"},
                                       QStringList{"copy", "--json"}}) {
    SCOPED_TRACE(arguments.join(' ').toStdString());
    const CliRun json = runCli(arguments);
    EXPECT_EQ(json.exitCode, 2);
    EXPECT_FALSE(json.result().value("ok").toBool(true)) << shown(json);
    EXPECT_EQ(json.result().value("exitCode").toInt(), 2) << shown(json);
  }

  const CliRun help = runCli({"read-ram", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.startsWith("Usage: holvin-cli read-ram [options] FILE.sav")) << shown(help);
}

TEST(CliScripts, ListsTheShippedScriptsWithTheirEntryPoints) {
  const CliRun run = runCli({"scripts", "--json"});
  EXPECT_EQ(run.exitCode, 0) << shown(run);
  QJsonObject mmc3;
  QJsonObject nrom;
  for (const QJsonValue& value : run.result().value("scripts").toArray()) {
    if (value.toObject().value("mapper").toInt() == 4) mmc3 = value.toObject();
    if (value.toObject().value("mapper").toInt() == 0) nrom = value.toObject();
  }
  EXPECT_EQ(mmc3.value("description").toString(), "MMC3 (TxROM boards) and the MMC3 clones with 1 MiB of PRG.");
  EXPECT_EQ(mmc3.value("operations").toArray(), QJsonArray({"dump", "read-ram", "write-ram"}));
  EXPECT_EQ(mmc3.value("entryPoints").toArray(), QJsonArray({"cpu_dump", "ppu_dump", "ram_dump"}));
  EXPECT_TRUE(nrom.value("operations").toArray().contains("flash"));
}

// Something that is no file in a script's place (a pipe nobody writes to, a
// link to a device without end, a folder) is named and refused, never
// read: reading it would block the run or never finish.
TEST(CliScripts, WhatIsNoFileInAScriptsPlaceIsNotRead) {
  QTemporaryDir work;
  const QString program = work.filePath("holvin-cli");
  ASSERT_TRUE(QFile::copy(HOLVIN_CLI_EXECUTABLE, program));
  ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
  const QString mapper = work.filePath("mapper");
  ASSERT_TRUE(QDir().mkpath(mapper));
  const struct {
    int number;
    const char* what;
  } places[] = {{7, "a pipe"}, {9, "a link to /dev/zero"}, {11, "a folder"}};
  ASSERT_EQ(mkfifo(QFile::encodeName(mapper + "/7.nut").constData(), 0600), 0);
  ASSERT_TRUE(QFile::link("/dev/zero", mapper + "/9.nut"));
  ASSERT_TRUE(QDir().mkpath(mapper + "/11.nut"));
  ASSERT_TRUE(writeAll(mapper + "/0.nut", "function cpu_dump(d, prg, size) {}\n"));

  const CliRun list = runProgram(program, {"scripts", "--json"});
  EXPECT_EQ(list.exitCode, 4) << shown(list);
  std::map<int, bool> loads;
  for (const QJsonValue& value : list.result().value("scripts").toArray())
    loads[value.toObject().value("mapper").toInt()] = value.toObject().value("loads").toBool();
  // Pipes and folders are not listed at all; the link is, as a script that
  // does not load.
  EXPECT_EQ(loads, (std::map<int, bool>{{0, true}, {9, false}}));

  for (const auto& place : places) {
    SCOPED_TRACE(place.what);
    const QString script = mapper + QStringLiteral("/%1.nut").arg(place.number);
    const CliRun dump = runProgram(program, {"dump", "--reader", work.path(), "-m", QString::number(place.number),
                                             "--prg", "32K", "--chr", "8K", work.filePath("a.nes")});
    EXPECT_EQ(dump.exitCode, 4) << shown(dump);
    EXPECT_TRUE(dump.out.contains(QStringLiteral("The mapper script %1 is not a file but a folder, a device or a "
                                                 "pipe: no script can be read from it.")
                                      .arg(script)))
        << shown(dump);
    EXPECT_FALSE(QFile::exists(work.filePath("a.nes")));
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

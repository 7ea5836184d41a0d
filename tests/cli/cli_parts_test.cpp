// The parts of holvin-cli that need no reader: the command line, sizes,
// the progress figures, the NES 2.0 header, pass comparison and the report.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/command_line.h"
#include "cli/ines_image.h"
#include "cli/measured_key.h"
#include "cli/nes2_header.h"
#include "cli/pass_comparison.h"
#include "cli/progress_meter.h"
#include "cli/run_report.h"
#include "cli/size_option.h"
#include "operations/ines_header.h"
#include "operations/cartridge_list/cartridge_list.h"

namespace {

TEST(SizeOption, AcceptsBytesAndSuffixes) {
  const struct {
    const char* text;
    int bytes;
  } cases[] = {{"8192", 8192}, {"8K", 8192}, {"8k", 8192}, {"512KiB", 524288}, {"256 KB", 262144},
               {"1M", 1048576}, {"2MiB", 2097152}, {"0", 0}, {" 32K ", 32768}, {"128B", 128}, {"256b", 256}};
  for (const auto& c : cases) {
    int bytes = -1;
    EXPECT_TRUE(parseSizeOption(c.text, &bytes)) << c.text;
    EXPECT_EQ(bytes, c.bytes) << c.text;
  }
}

TEST(SizeOption, RefusesWhatIsNoSize) {
  for (const char* text : {"", "K", "B", "-8K", "8G", "1.5M", "8KK", "8KB B", "eight", "2048M", "99999999999"}) {
    int bytes = 7;
    EXPECT_FALSE(parseSizeOption(text, &bytes)) << text;
    EXPECT_EQ(bytes, 7) << text;
  }
}

CliRequest parsed(const QStringList& arguments) {
  CliRequest request;
  QString error;
  EXPECT_TRUE(parseCommandLine(arguments, &request, &error)) << arguments.join(' ').toStdString() << ": "
                                                              << error.toStdString();
  return request;
}

TEST(CommandLine, DumpTakesEveryOption) {
  const CliRequest r = parsed({"dump", "--reader", "/media/r", "-m", "4", "--prg", "512K", "--chr=256K", "--ram",
                               "8K", "--mirroring", "vertical", "--old-adapter", "--passes", "3", "--nes2",
                               "--json", "-q", "out.nes"});
  EXPECT_EQ(r.subcommand, Subcommand::Dump);
  EXPECT_EQ(r.readerPath, "/media/r");
  EXPECT_EQ(r.mapper, 4);
  EXPECT_EQ(r.prgSize, 524288);
  EXPECT_EQ(r.chrSize, 262144);
  EXPECT_EQ(r.ramSize, 8192);
  EXPECT_EQ(r.mirroring, 2);
  EXPECT_TRUE(r.oldAdapter);
  EXPECT_EQ(r.passes, 3);
  EXPECT_TRUE(r.nes2);
  EXPECT_TRUE(r.json);
  EXPECT_TRUE(r.quiet);
  EXPECT_EQ(r.file, "out.nes");
}

TEST(CommandLine, UnsetValuesStayUnset) {
  const CliRequest r = parsed({"dump", "--auto", "out.nes"});
  EXPECT_TRUE(r.autoDetect);
  EXPECT_EQ(r.mapper, -1);
  EXPECT_EQ(r.prgSize, -1);
  EXPECT_EQ(r.chrSize, -1);
  EXPECT_EQ(r.mirroring, -1);
  EXPECT_EQ(r.passes, 1);
}

TEST(CommandLine, MirroringNames) {
  const struct {
    const char* name;
    int code;
  } cases[] = {{"mapper", 0}, {"horizontal", 1}, {"h", 1}, {"vertical", 2}, {"V", 2}, {"four-screen", 4}};
  for (const auto& c : cases) EXPECT_EQ(parsed({"dump", "--mirroring", c.name, "x.nes"}).mirroring, c.code) << c.name;
}

TEST(CommandLine, HelpForTheWholeProgramAndEachSubcommand) {
  EXPECT_TRUE(parsed({"--help"}).help);
  const CliRequest dump = parsed({"dump", "--help"});
  EXPECT_TRUE(dump.help);
  EXPECT_EQ(dump.subcommand, Subcommand::Dump);
  EXPECT_EQ(parsed({"help", "flash"}).subcommand, Subcommand::Flash);
  // Each subcommand's help names its own options and no others.
  EXPECT_TRUE(usageText(Subcommand::Dump).contains("--passes"));
  EXPECT_FALSE(usageText(Subcommand::Info).contains("--passes"));
  EXPECT_TRUE(usageText(Subcommand::Flash).contains("FILE.nes"));
  EXPECT_TRUE(usageText(Subcommand::None).contains("update-firmware"));
}

TEST(CommandLine, WrongCommandLinesAreRefusedWithTheReason) {
  const struct {
    QStringList arguments;
    const char* reason;
  } cases[] = {
      {{}, "no subcommand"},
      {{"copy"}, "unknown subcommand"},
      {{"dump"}, "needs one FILE.nes"},
      {{"dump", "a.nes", "b.nes"}, "needs one FILE.nes"},
      {{"dump", ""}, "needs one FILE.nes"},
      {{"info", "x.nes"}, "takes no file"},
      {{"info", "--prg", "32K"}, "Unknown option"},
      {{"scripts", "--reader", "/x"}, "Unknown option"},
      {{"dump", "-m", "256", "x.nes"}, "mapper number 0-255"},
      {{"dump", "-m", "four", "x.nes"}, "mapper number 0-255"},
      {{"dump", "--prg", "lots", "x.nes"}, "--prg"},
      {{"read-ram", "--ram", "-8K", "x.sav"}, "--ram"},
      {{"dump", "--mirroring", "diagonal", "x.nes"}, "--mirroring"},
      {{"dump", "--passes", "0", "x.nes"}, "number of passes"},
      {{"dump", "--mapper", "x.nes"}, "mapper number"},
      {{"dump", "x.nes", "--prg"}, "Missing value"},
      {{"verify"}, "needs one FILE.nes"},
      {{"verify", "--reader", "/x", "a.nes"}, "Unknown option"},
      {{"read-ram", "--list", "l.txt", "x.sav"}, "Unknown option"},
      {{"info", "--reader", ""}, "--reader: the path is empty"},
      {{"dump", "--reader=", "x.nes"}, "--reader: the path is empty"},
      {{"verify", "--list", "", "a.nes"}, "--list: the path is empty"},
  };
  for (const auto& c : cases) {
    CliRequest request;
    QString error;
    EXPECT_FALSE(parseCommandLine(c.arguments, &request, &error)) << c.arguments.join(' ').toStdString();
    EXPECT_TRUE(error.contains(c.reason)) << c.arguments.join(' ').toStdString() << ": " << error.toStdString();
  }
}

TEST(CommandLine, VerifyTakesAListAsDumpDoes) {
  for (const char* subcommand : {"verify", "dump"}) {
    CliRequest request;
    QString error;
    ASSERT_TRUE(parseCommandLine({subcommand, "--list", "mine.txt", "a.nes"}, &request, &error)) << error.toStdString();
    EXPECT_EQ(request.listPath, "mine.txt");
    EXPECT_EQ(request.file, "a.nes");
  }
}

// A header of 16 bytes followed by `body` bytes.
QByteArray imageWithHeader(std::initializer_list<int> header, int body) {
  QByteArray bytes(16 + body, '\0');
  int at = 0;
  for (int value : header) bytes[at++] = static_cast<char>(value);
  return bytes;
}

TEST(InesImage, SplitsPrgAndChrAsTheHeaderCountsThem) {
  const struct {
    const char* what;
    QByteArray bytes;
    qint64 prgOffset, prg, chr, extra;
  } cases[] = {
      {"iNES", imageWithHeader({'N', 'E', 'S', 0x1A, 2, 1}, 40960), 16, 32768, 8192, 0},
      {"CHR RAM", imageWithHeader({'N', 'E', 'S', 0x1A, 8, 0}, 131072), 16, 131072, 0, 0},
      {"trainer before PRG", imageWithHeader({'N', 'E', 'S', 0x1A, 1, 1, 0x04}, 512 + 24576), 528, 16384, 8192, 0},
      {"bytes after CHR", imageWithHeader({'N', 'E', 'S', 0x1A, 1, 0}, 16384 + 100), 16, 16384, 0, 100},
      // NES 2.0: byte 9 carries the high bits of both counts.
      {"NES 2.0 large PRG", imageWithHeader({'N', 'E', 'S', 0x1A, 0, 0, 0, 0x08, 0, 0x01}, 4194304), 16, 4194304, 0,
       0},
      // NES 2.0 exponent form: 2^10 x 3 bytes of PRG.
      {"NES 2.0 exponent", imageWithHeader({'N', 'E', 'S', 0x1A, (10 << 2) | 1, 0, 0, 0x08, 0, 0x0F}, 3072), 16, 3072,
       0, 0},
      // The same byte 9 in a plain iNES header is not read.
      {"iNES ignores byte 9", imageWithHeader({'N', 'E', 'S', 0x1A, 1, 0, 0, 0, 0, 0x01}, 16384), 16, 16384, 0, 0},
  };
  for (const auto& c : cases) {
    InesImage image;
    QString error;
    ASSERT_TRUE(splitInesImage("x.nes", c.bytes, &image, &error)) << c.what << ": " << error.toStdString();
    EXPECT_EQ(image.prgOffset, c.prgOffset) << c.what;
    EXPECT_EQ(image.prgSize, c.prg) << c.what;
    EXPECT_EQ(image.chrSize, c.chr) << c.what;
    EXPECT_EQ(image.extraBytes, c.extra) << c.what;
  }
}

TEST(InesImage, RefusesWhatCannotBeChecked) {
  const struct {
    QByteArray bytes;
    const char* reason;
  } cases[] = {
      {QByteArray("NES\x1A\x02", 5), "holds 5 bytes, too few for an iNES image"},
      {imageWithHeader({'U', 'N', 'I', 'F', 2, 1}, 40960), "is not an iNES image"},
      {imageWithHeader({'N', 'E', 'S', 0x1A, 0, 1}, 8192), "counts no PRG"},
      {imageWithHeader({'N', 'E', 'S', 0x1A, 2, 1}, 40959),
       "holds 40975 bytes, fewer than its header counts (16 + 32768 PRG + 8192 CHR = 40976 bytes)"},
      {imageWithHeader({'N', 'E', 'S', 0x1A, 1, 0, 0x04}, 16384), "(528 + 16384 PRG + 0 CHR"},
      {imageWithHeader({'N', 'E', 'S', 0x1A, 0xFF, 0, 0, 0x08, 0, 0x0F}, 0), "fewer than its header counts"},
  };
  for (const auto& c : cases) {
    InesImage image;
    QString error;
    EXPECT_FALSE(splitInesImage("x.nes", c.bytes, &image, &error)) << c.reason;
    EXPECT_TRUE(error.startsWith("x.nes")) << error.toStdString();
    EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
  }
}

TEST(MeasuredKey, OfferedOnlyForATitleTheGameTableHasWithoutThatKey) {
  ListedCartridge entry;
  entry.name = "1942";
  entry.title = "1942 (Jpn, USA)";
  const MeasuredKeyOffer offer = offerMeasuredKey(0x12345678u, entry);
  EXPECT_EQ(offer.line, "1942 (Jpn, USA)\t12345678");
  EXPECT_TRUE(offer.note.contains("list entry 1942")) << offer.note.toStdString();

  EXPECT_TRUE(offerMeasuredKey(0, entry).line.isEmpty()) << "no key measured";

  entry.title = "Super Mario Bros. (World)";
  const MeasuredKeyOffer known = offerMeasuredKey(0xD79B6C3Du, entry);
  EXPECT_TRUE(known.line.isEmpty());
  EXPECT_TRUE(known.note.contains("already knows")) << known.note.toStdString();

  entry.title = "A Homebrew Nobody Listed";
  const MeasuredKeyOffer untitled = offerMeasuredKey(0x12345678u, entry);
  EXPECT_TRUE(untitled.line.isEmpty());
  EXPECT_TRUE(untitled.note.contains("no row titled")) << untitled.note.toStdString();
}

TEST(ProgressMeter, PhasesAddUpOverTheWholeRun) {
  // PRG counted against its size, then CHR against its own from 0.
  ProgressMeter meter(32768 + 8192);
  meter.report(16384, 32768, 100);
  meter.report(32768, 32768, 200);
  EXPECT_EQ(meter.moved(), 32768);
  meter.report(4096, 8192, 250);
  EXPECT_EQ(meter.moved(), 32768 + 4096);
  EXPECT_DOUBLE_EQ(meter.fraction(), (32768.0 + 4096) / 40960);
  EXPECT_DOUBLE_EQ(meter.bytesPerSecond(), (32768.0 + 4096) * 1000 / 250);
  EXPECT_NEAR(meter.secondsLeft(), 4096.0 / ((32768.0 + 4096) * 4), 1e-9);
}

TEST(ProgressMeter, ATotalThatDoesNotFitStillGivesSaneFigures) {
  // Read RAM reports its bytes against the PRG size, which may be 0.
  ProgressMeter meter(8192);
  meter.report(8192, 0, 10);
  EXPECT_DOUBLE_EQ(meter.fraction(), 1.0);
  ProgressMeter unknown;
  unknown.report(10, 0, 0);
  EXPECT_DOUBLE_EQ(unknown.fraction(), 0.0);
  EXPECT_DOUBLE_EQ(unknown.bytesPerSecond(), 0.0);
  EXPECT_LT(unknown.secondsLeft(), 0.0);
}

// The header as a Dump leaves it (mirroring and battery from the list for a
// verified dump), then turned NES 2.0.
void nes2Header(uint8_t header[16], int prgSize, int chrSize, int mapper, int mirroring, bool battery,
                int batteryRamSize) {
  std::memset(header, 0xEE, 16);
  writeInesHeader(header, prgSize, chrSize, mapper, mirroring);
  if (battery) markInesBattery(header);
  writeNes2Header(header, prgSize, chrSize, mapper, batteryRamSize);
}

TEST(Nes2Header, MarksTheFormatAndStatesTheMemory) {
  uint8_t header[16];
  nes2Header(header, 512 * 1024, 256 * 1024, 4, 0, false, 8192);
  const uint8_t mmc3[16] = {'N', 'E', 'S', 0x1A, 32, 32, 0x42, 0x08, 0, 0, 0x70, 0, 0, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(header, mmc3, 16));

  // No CHR ROM: CHR RAM, 32 KiB on mapper 30; vertical mirroring.
  nes2Header(header, 256 * 1024, 0, 30, 2, false, 0);
  const uint8_t unrom512[16] = {'N', 'E', 'S', 0x1A, 16, 0, 0xE1, 0x18, 0, 0, 0, 0x09, 0, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(header, unrom512, 16));

  // The Dump's vertical mirroring and battery stay, with no RAM size known.
  nes2Header(header, 32 * 1024, 8 * 1024, 0, 2, true, 0);
  EXPECT_EQ(header[6], 0x03);
  EXPECT_EQ(header[10], 0x00);

  // The Namco 163 saving in its own 128 bytes: battery bit, no PRG RAM
  // stated (a stated 128 would read as 128 bytes at $6000); elsewhere 128
  // bytes are stated.
  nes2Header(header, 128 * 1024, 128 * 1024, 19, 0, false, 128);
  EXPECT_EQ(header[6], 0x32);
  EXPECT_EQ(header[10], 0x00);
  nes2Header(header, 128 * 1024, 128 * 1024, 80, 0, false, 128);
  EXPECT_EQ(header[10], 0x10);

  // 4 MiB of PRG needs the high bits in byte 9; four-screen stays.
  nes2Header(header, 4096 * 1024, 8192, 0, 4, false, 0);
  EXPECT_EQ(header[4], 0x00);
  EXPECT_EQ(header[9], 0x01);
  EXPECT_EQ(header[6], 0x08);
  EXPECT_EQ(header[11], 0x00);
}

TEST(PassComparison, NamesWhereImagesDiffer) {
  const QByteArray first("abcdefgh");
  EXPECT_TRUE(differingOffsets(first, first).empty());
  EXPECT_EQ(differingOffsets(first, "abXdefgY"), (std::vector<qint64>{2, 7}));
  // A shorter pass differs in every byte it lacks.
  EXPECT_EQ(differingOffsets(first, "abcdef"), (std::vector<qint64>{6, 7}));
  EXPECT_EQ(offsetList({2, 31}, 16), "0x2, 0x1f");
  EXPECT_EQ(offsetList({1, 2, 3}, 2), "0x1, 0x2, ...");
}

// What a RunReport wrote to its two streams.
struct Captured {
  std::string out;
  std::string err;
};

template <typename Body>
Captured capture(RunReport::Style style, bool quiet, bool terminal, Body body) {
  FILE* out = std::tmpfile();
  FILE* err = std::tmpfile();
  {
    RunReport report(style, quiet, out, err, terminal);
    body(report);
  }
  auto read = [](FILE* file) {
    std::string text;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(file);
    return text;
  };
  return {read(out), read(err)};
}

// The firmware update counts blocks, not bytes: no byte count or byte rate
// in any form of its progress.
TEST(RunReport, AFirmwareUpdateCountsBlocks) {
  const auto update = [](RunReport& report) {
    report.startRun(48, RunReport::Unit::Blocks);
    for (int block = 1; block <= 48; ++block) report.progress(block, 48);
    report.result(true, 0, ">Success!");
  };
  const Captured plain = capture(RunReport::Style::Text, false, false, update);
  EXPECT_NE(plain.err.find("Progress: 50%, block 24 of 48, "), std::string::npos) << plain.err;
  const Captured terminal = capture(RunReport::Style::Text, false, true, update);
  EXPECT_NE(terminal.err.find("100%  block 48 of 48  "), std::string::npos) << terminal.err;
  const Captured json = capture(RunReport::Style::Json, false, false, update);
  const QJsonObject first = QJsonDocument::fromJson(QByteArray::fromStdString(json.out).split('\n').front()).object();
  EXPECT_EQ(first.value("unit").toString(), "blocks") << json.out;
  EXPECT_EQ(first.value("done").toInt(), 1);
  for (const Captured* each : {&plain, &terminal, &json}) {
    const std::string all = each->out + each->err;
    EXPECT_EQ(all.find("bytes"), std::string::npos) << all;
    EXPECT_EQ(all.find("KiB/s"), std::string::npos) << all;
  }
}

// On a terminal narrower than the bar's line, every redraw still fits in
// one line (a line that wraps leaves a copy behind at each redraw).
TEST(RunReport, TheBarFitsTheTerminal) {
  for (const int columns : {50, 40, 200}) {
    SCOPED_TRACE(columns);
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    winsize size{};
    size.ws_row = 24;
    size.ws_col = static_cast<unsigned short>(columns);
    ASSERT_EQ(ioctl(master, TIOCSWINSZ, &size), 0);
    FILE* err = std::fopen(ptsname(master), "w");
    ASSERT_NE(err, nullptr);
    FILE* out = std::tmpfile();
    {
      RunReport report(RunReport::Style::Text, false, out, err, true);
      report.startRun(1000000);
      report.progress(999999, 1000000);
    }
    std::fclose(err);
    std::fclose(out);
    fcntl(master, F_SETFL, O_NONBLOCK);
    std::string shown;
    char buffer[4096];
    for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) shown.append(buffer, static_cast<size_t>(n));
    close(master);
    ASSERT_NE(shown.find('['), std::string::npos) << shown;
    // What one redraw puts on the line: from its carriage return to the
    // "erase to the end" that closes it.
    const size_t start = shown.find('\r');
    const size_t end = shown.find("\033[K", start);
    ASSERT_NE(end, std::string::npos) << shown;
    EXPECT_LE(static_cast<int>(end - start - 1), columns - 1) << shown;
    EXPECT_LE(shown.find(']') - shown.find('[') - 1, 30u) << shown;
  }
}

// Progress objects come at most every 100 ms, but the one that reaches the
// end always comes (a bar drawn from them used to stop short of it).
TEST(RunReport, JsonIsOneObjectPerLine) {
  const Captured got = capture(RunReport::Style::Json, false, false, [](RunReport& report) {
    report.startRun(8192);
    report.log("Start dump PRG...");
    report.progress(4096, 8192);
    report.progress(8192, 8192);
    report.progress(1, 1);
    // The window's line breaks: a line feed stays in the text, a carriage
    // return does not.
    report.log("\r\n--Cartridge information--");
    report.result(true, 0, ">Success!", {{"file", "x.nes"}});
  });
  EXPECT_TRUE(got.err.empty());
  const QList<QByteArray> lines = QByteArray::fromStdString(got.out).trimmed().split('\n');
  ASSERT_EQ(lines.size(), 5) << got.out;
  const QString types[] = {"log", "progress", "progress", "log", "result"};
  for (int i = 0; i < 5; ++i) {
    QJsonParseError error{};
    const QJsonObject object = QJsonDocument::fromJson(lines[i], &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << lines[i].toStdString();
    EXPECT_EQ(object.value("type").toString(), types[i]);
  }
  EXPECT_EQ(QJsonDocument::fromJson(lines[0]).object().value("text").toString(), "Start dump PRG...");
  EXPECT_EQ(QJsonDocument::fromJson(lines[1]).object().value("fraction").toDouble(), 0.5);
  EXPECT_EQ(QJsonDocument::fromJson(lines[2]).object().value("fraction").toDouble(), 1.0);
  EXPECT_EQ(QJsonDocument::fromJson(lines[3]).object().value("text").toString(), "\n--Cartridge information--");
  const QJsonObject result = QJsonDocument::fromJson(lines[4]).object();
  EXPECT_TRUE(result.value("ok").toBool());
  EXPECT_EQ(result.value("exitCode").toInt(), 0);
  EXPECT_EQ(result.value("file").toString(), "x.nes");
}

TEST(RunReport, QuietShowsTheCauseOfAFailureOnly) {
  const auto run = [](bool ok) {
    return capture(RunReport::Style::Text, true, false, [ok](RunReport& report) {
      report.log("Current version is: NES_PCB02_FW302");
      report.progress(4096, 8192);
      if (!ok) report.log("Save file error.");
      report.result(ok, ok ? 0 : 4, ok ? ">Success!" : ">Operation failure.");
    });
  };
  const Captured success = run(true);
  EXPECT_EQ(success.out, "");
  EXPECT_EQ(success.err, "");
  const Captured failure = run(false);
  EXPECT_EQ(failure.out, "");
  EXPECT_EQ(failure.err, "Current version is: NES_PCB02_FW302\nSave file error.\n>Operation failure.\n");
}

TEST(RunReport, TextPutsLinesOnStdoutAndProgressOnStderr) {
  const Captured plain = capture(RunReport::Style::Text, false, false, [](RunReport& report) {
    report.startRun(10000);
    report.log("\r\n--Cartridge information--");
    for (int done = 1000; done <= 10000; done += 1000) report.progress(done, 10000);
    report.progress(1, 1);
    report.result(true, 0, ">Success!");
  });
  EXPECT_EQ(plain.out, "\n--Cartridge information--\n>Success!\n");
  // One plain line per tenth, the last at 100 %.
  EXPECT_EQ(QString::fromStdString(plain.err).count("Progress: "), 10) << plain.err;
  EXPECT_NE(plain.err.find("Progress: 100%"), std::string::npos);
  EXPECT_EQ(plain.err.find('\r'), std::string::npos);

  const Captured terminal = capture(RunReport::Style::Text, false, true, [](RunReport& report) {
    report.startRun(10000);
    report.progress(5000, 10000);
    report.log("Dump PRG finish.");
    report.progress(1, 1);
    report.result(true, 0, ">Success!");
  });
  EXPECT_EQ(terminal.out, "Dump PRG finish.\n>Success!\n");
  EXPECT_NE(terminal.err.find("[###############...............]  50%"), std::string::npos) << terminal.err;
  EXPECT_NE(terminal.err.find("left"), std::string::npos);
}

}  // namespace

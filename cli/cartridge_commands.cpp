// info, dump, read-ram, write-ram and flash: the cartridge in the reader,
// through the same identification and operation worker as the window.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
#include <vector>

#include "cli/cartridge_list_choice.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/ending_signals.h"
#include "cli/exit_codes.h"
#include "cli/interrupt_cancel.h"
#include "cli/measured_key.h"
#include "cli/nes2_header.h"
#include "cli/pass_comparison.h"
#include "cli/reader_choice.h"
#include "cli/run_report.h"
#include "cli/scratch_file.h"
#include "cli/uninterrupted_write.h"
#include "cli/worker_run.h"
#include "device/bus_commands.h"
#include "device/mailbox_transport.h"
#include "device/service_commands.h"
#include "operations/atomic_save.h"
#include "operations/cartridge_identification.h"
#include "operations/cartridge_list/dump_verifier.h"
#include "operations/device_fault_line.h"
#include "operations/famicom_thread.h"
#include "operations/size_choice.h"

namespace {

// The window's line for a reader in its boot loader names its firmware
// page; on the command line the way out is this.
const QString kLeaveTheBootLoader =
    QStringLiteral("On the command line, holvin-cli update-firmware (with the same --reader, if one was given) "
                   "leaves it.");

constexpr int kHeaderSize = 16;
// The image's header counts PRG in 16 KiB units and CHR in 8 KiB units.
constexpr int kPrgUnit = 16384;
constexpr int kChrUnit = 8192;
// How many differing offsets of a multi-pass dump are named one by one.
constexpr int kNamedDifferences = 16;

QString pageText(const char* text) { return QCoreApplication::translate("MainTab", text); }

int cpuReadThroughBusOps(uint32_t address, void* destination, uint32_t count) {
  if (!busOps.cpuRead) return 0;
  return busOps.cpuRead(address, destination, count);
}

const BankReadCalls kDeviceLink = {findDevice, initCartridgePort, cpuReadThroughBusOps, readFirmwareVersion};

QString keyText(uint32_t key) { return QStringLiteral("%1").arg(key, 8, 16, QLatin1Char('0')).toUpper(); }

QJsonObject recordObject(const GameRecord& record) {
  return {{"title", QString::fromUtf8(record.title)},
          {"altTitle", QString::fromUtf8(record.altTitle)},
          {"year", QString::fromUtf8(record.year)},
          {"publisher", QString::fromUtf8(record.publisher)},
          {"board", QString::fromUtf8(record.board)},
          {"mapper", record.mapperNumber},
          {"prg", static_cast<double>(record.prgSize)},
          {"chr", static_cast<double>(record.chrSize)},
          {"mirroring", record.mirroring}};
}

// A failure found before the worker runs: its line, the result, the code.
int refuse(RunReport& report, int code, const QStringList& lines) {
  for (const QString& line : lines) report.log(line);
  report.result(false, code, QString());
  return code;
}

// Whether the identification read the bank, so that its key is measured.
bool measured(const CartridgeIdentification& found) {
  return found.step == IdentificationStep::Identified || found.step == IdentificationStep::Unknown;
}

// Identification as the Info button does it, with the key added. Logs the
// report (or the failure line) and the key.
CartridgeIdentification identify(const CliRequest& request, RunReport& report) {
  const CartridgeIdentification found = identifyCartridge(kDeviceLink, request.oldAdapter);
  if (found.step == IdentificationStep::Identified) {
    for (const QString& line : cartridgeReportLines(found.record)) report.log(line);
    // Both banks of one byte that the game table knows (0x00, 0xFF).
    if (found.uniformByte >= 0)
      report.log(QStringLiteral("Every byte the cartridge shows at $E000-$FFFF is 0x%1, as an empty slot or a "
                                "cartridge without contact reads too: the entry above is the game table's for such "
                                "a bank. Reseat the cartridge and try again.")
                     .arg(QStringLiteral("%1").arg(found.uniformByte, 2, 16, QLatin1Char('0')).toUpper()));
  } else {
    const QString cause = found.step == IdentificationStep::NoReader ? readerSilenceLine(request.readerPath)
                          : readerFailed(found.step)                 ? deviceFaultLine()
                                                                     : QString();
    if (!cause.isEmpty()) report.log(cause);
    report.log(identificationFailureLine(found.step));
    if (found.step == IdentificationStep::BootLoader) report.log(kLeaveTheBootLoader);
  }
  if (measured(found)) report.log(QStringLiteral("Identification key: ") + keyText(found.key));
  if (found.step != IdentificationStep::NoReader) keepFoundReader();
  return found;
}

// The key of an identification that read the bank, for a JSON result.
QJsonObject keyDetails(const CartridgeIdentification& found) {
  if (!measured(found)) return QJsonObject();
  return {{"key", keyText(found.key)}};
}

int identificationExitCode(IdentificationStep step) {
  return step == IdentificationStep::NoReader ? ExitNoReader : ExitOperationFailed;
}

constexpr char kSaveWriteNotice[] =
    "\nholvin-cli: the save is being written into the cartridge; stopping now would leave it half old and half "
    "new. The program ends when the write is done. Press Ctrl-C again to end at once.\n";

struct Operation {
  Subcommand subcommand;
  const char* name;
  OperationKind kind;
  const char* startLine;  // the window's start line, before "\n" and the file
};

const Operation kOperations[] = {
    {Subcommand::Dump, "dump", DumpRom, QT_TRANSLATE_NOOP("MainTab", "Reading data from ROM to file:")},
    {Subcommand::ReadRam, "read-ram", ReadRam, QT_TRANSLATE_NOOP("MainTab", "Reading save to file:")},
    {Subcommand::Flash, "flash", FlashRom, QT_TRANSLATE_NOOP("MainTab", "Writing rom to cartridge from file:")},
    {Subcommand::WriteRam, "write-ram", WriteRam, QT_TRANSLATE_NOOP("MainTab", "Writing save to cartridge from file:")},
};

// The settings of one operation, as the window's panel would hold them.
struct Settings {
  int mapper = -1;
  int prgSize = -1;
  int chrSize = -1;
  int ramSize = -1;
  int mirroring = 0;
  const CartridgeList* list = nullptr;  // what a dump is checked against; nullptr: the built-in list
};

// Checks the files before any device traffic. Returns an exit code, or
// ExitSuccess when the files are usable.
int checkFiles(const CliRequest& request, OperationKind kind, RunReport& report) {
  const QFileInfo file(request.file);
  if (kind == FlashRom || kind == WriteRam) {
    if (file.exists() && !file.isFile())
      return refuse(report, ExitFileError,
                    {QStringLiteral("Cannot read %1: it is a device, a pipe or a socket, not a file").arg(request.file)});
    QFile input(request.file);
    if (!input.open(QIODevice::ReadOnly))
      return refuse(report, ExitFileError, {QStringLiteral("Cannot read %1: %2").arg(request.file, input.errorString())});
    return ExitSuccess;
  }
  // The save goes beside the file a link leads to, and replaces only a
  // regular file: a device such as /dev/null would become a plain file.
  const QFileInfo saved(saveTarget(request.file));
  if (file.exists() && !file.isFile() && !file.isDir())
    return refuse(report, ExitFileError,
                  {QStringLiteral("Cannot write %1: it is a device, a pipe or a socket, not a file").arg(request.file)});
  const QFileInfo directory(saved.absolutePath());
  if (!directory.isDir() || !directory.isWritable())
    return refuse(report, ExitFileError,
                  {QStringLiteral("Cannot write %1: the folder %2 does not exist or is not writable")
                       .arg(request.file, directory.filePath())});
  if (file.isDir())
    return refuse(report, ExitFileError, {QStringLiteral("Cannot write %1: it is a folder").arg(request.file)});
  const QByteArray folder = QFile::encodeName(directory.absoluteFilePath());
  // A reader's drive takes no files but its own three; the trial file below
  // would already be one.
  if (holdsReaderFiles(folder.toStdString()))
    return refuse(report, ExitFileError,
                  {QStringLiteral("Cannot write %1: the folder %2 is a reader's drive, which takes no files of its own")
                       .arg(request.file, directory.filePath())});
  const long nameMax = pathconf(folder.constData(), _PC_NAME_MAX);
  const qsizetype nameLength = QFile::encodeName(saved.fileName()).size();
  if (nameMax > 0 && nameLength > nameMax)
    return refuse(report, ExitFileError,
                  {QStringLiteral("Cannot write %1: its name is %2 bytes long, and the folder takes names of at "
                                  "most %3 bytes")
                       .arg(request.file)
                       .arg(nameLength)
                       .arg(nameMax)});
  // A folder that its permissions call writable may still refuse new files
  // (a read-only or full filesystem), or the name (FAT takes no ':'): a
  // trial finds out before the cartridge is read, not after. Its file goes
  // at once, and an ending signal waits until it has gone.
  int trialError = 0;
  {
    const EndingSignalsHeld held;
    trialError = saveTrial(request.file);
  }
  if (trialError != 0)
    return refuse(report, ExitFileError,
                  {QStringLiteral("Cannot write %1: %2 (%3)")
                       .arg(request.file,
                            saved.exists() ? QStringLiteral("no file can be made in %1").arg(directory.filePath())
                                           : QStringLiteral("no new file of that name can be made in %1")
                                                 .arg(directory.filePath()),
                            trialError == kNotARegularFile ? QStringLiteral("not a regular file")
                                                           : qt_error_string(trialError))});
  return ExitSuccess;
}

// For flash: the mapper the image's header names, as the window's FLASH
// button reads it; -1 for a file without an iNES signature.
int imageMapper(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray header = file.read(kHeaderSize);
  if (header.size() < 8 || !header.startsWith(QByteArray("NES\x1A", 4))) return -1;
  const auto byte = [&](int i) { return static_cast<uint8_t>(header.at(i)); };
  return (byte(7) & 0xF0) | (byte(6) >> 4);
}

QString scriptPathOf(int mapper) {
  return QCoreApplication::applicationDirPath() + pageText("/mapper/") + QString::number(mapper) + pageText(".nut");
}

// One worker run into `file`.
WorkerOutcome runOperation(OperationKind kind, const Settings& settings, bool oldAdapter, const QString& file,
                           RunReport& report) {
  FamicomThread worker;
  worker.scriptPath = scriptPathOf(settings.mapper);
  worker.filePath = file;
  worker.operation = kind;
  worker.mapperNumber = settings.mapper;
  worker.prgSize = std::max(settings.prgSize, 0);
  worker.chrSize = std::max(settings.chrSize, 0);
  worker.mirroring = settings.mirroring;
  worker.oldAdapter = oldAdapter;
  worker.cartridgeList = settings.list;
  worker.ramSize = kind == ReadRam || kind == WriteRam ? settings.ramSize : 0;
  qint64 expected = 0;
  if (kind == DumpRom) expected = static_cast<qint64>(worker.prgSize) + worker.chrSize;
  if (kind == ReadRam || kind == WriteRam) expected = settings.ramSize;
  if (kind == FlashRom) expected = QFileInfo(file).size() - kHeaderSize;
  report.startRun(expected);
  if (kind != FlashRom) return runWorker(worker, report);
  // A flash can be cancelled at its erase polls, as in the window.
  const InterruptCancel interrupt(&worker.cancelRequested);
  WorkerOutcome outcome = runWorker(worker, report);
  if (const int signal = interrupt.signal()) {
    const QString what = QLatin1String(signal == SIGINT ? "Ctrl-C" : signal == SIGTERM ? "SIGTERM" : "SIGHUP");
    outcome.lastLine =
        outcome.ok ? QStringLiteral("%1 came after the last erase; the flash was completed.").arg(what)
                   : QStringLiteral("Flash cancelled with %1: the cartridge holds a partly erased or written "
                                    "image; flash it again before use.")
                         .arg(what);
    report.log(outcome.lastLine);
    // Asked to end: once the run's lines are out, the program ends as that
    // signal ends a program.
    if (signal != SIGINT) outcome.endingSignal = signal;
  }
  return outcome;
}

QByteArray readWhole(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.readAll();
}

// A dump with several passes or a NES 2.0 header: every pass goes into a
// file of its own beside the target; the target is written only when every
// pass gave the same bytes.
WorkerOutcome dumpInPasses(const CliRequest& request, const Settings& settings, RunReport& report,
                           QJsonObject* details) {
  const QString folder = QFileInfo(request.file).absolutePath();
  QByteArray first;
  WorkerOutcome outcome;
  std::vector<qint64> differing;
  for (int pass = 1; pass <= request.passes; ++pass) {
    // Each pass's file goes as soon as its bytes are read.
    const ScratchFile scratch(folder + QStringLiteral("/.holvin-cli-pass-XXXXXX.nes"));
    if (!scratch.made()) {
      report.log(QStringLiteral("Cannot make a file for the pass in %1: %2")
                     .arg(QDir::toNativeSeparators(folder), scratch.errorString()));
      outcome = {false, QCoreApplication::translate("FamicomThread", "Save file error.")};
      report.log(outcome.lastLine);
      return outcome;
    }
    if (request.passes > 1) report.log(QStringLiteral("Pass %1 of %2").arg(pass).arg(request.passes));
    outcome = runOperation(DumpRom, settings, request.oldAdapter, scratch.fileName(), report);
    if (!outcome.ok) return outcome;
    const QByteArray bytes = readWhole(scratch.fileName());
    if (pass == 1) {
      first = bytes;
    } else {
      const std::vector<qint64> offsets = differingOffsets(first, bytes);
      if (!offsets.empty()) {
        report.log(QStringLiteral("Pass %1 differs from pass 1 at %2 offsets of the image: %3")
                       .arg(pass)
                       .arg(offsets.size())
                       .arg(offsetList(offsets, kNamedDifferences)));
        differing.insert(differing.end(), offsets.begin(), offsets.end());
      }
    }
  }
  if (!differing.empty()) {
    std::sort(differing.begin(), differing.end());
    differing.erase(std::unique(differing.begin(), differing.end()), differing.end());
    QJsonArray list;
    for (qint64 offset : differing) list.append(static_cast<double>(offset));
    details->insert("differingOffsets", list);
    outcome = {false, QStringLiteral("The passes do not agree; nothing was saved.")};
    report.log(outcome.lastLine);
    return outcome;
  }
  if (request.nes2 && first.size() >= kHeaderSize)
    writeNes2Header(reinterpret_cast<uint8_t*>(first.data()), settings.prgSize, settings.chrSize, settings.mapper,
                    std::max(settings.ramSize, 0));
  int saveError = 0;
  if (!saveAtomically(request.file, reinterpret_cast<const uint8_t*>(first.constData()), first.size(), &saveError)) {
    const QString reason = saveFailureLine(request.file, saveError);
    if (!reason.isEmpty()) report.log(reason);
    outcome = {false, QCoreApplication::translate("FamicomThread", "Save file error.")};
    report.log(outcome.lastLine);
  }
  return outcome;
}

// The identification key of the cartridge as a dump without --auto
// measures it: the Info button's read, reported by its key line only. A
// cartridge whose key the game table lacks is refused by --auto, so this
// dump is where a new key is measured at all.
uint32_t measureKey(const CliRequest& request, RunReport& report) {
  const CartridgeIdentification found = identifyCartridge(kDeviceLink, request.oldAdapter);
  if (!measured(found)) return 0;
  keepFoundReader();
  report.log(QStringLiteral("Identification key: ") + keyText(found.key));
  return found.key;
}

// After a verified dump: the measured key offered for the game table.
void offerKey(uint32_t key, const ChosenList& list, const QByteArray& saved, const Settings& settings,
              RunReport& report, QJsonObject* details) {
  const qint64 prg = settings.prgSize;
  const qint64 chr = settings.chrSize;
  if (key == 0 || saved.size() != kHeaderSize + prg + chr) return;
  const auto* bytes = reinterpret_cast<const uint8_t*>(saved.constData()) + kHeaderSize;
  const DumpVerdict verdict =
      verifyAgainst(list, bytes, static_cast<size_t>(prg), bytes + prg, static_cast<size_t>(chr));
  if (verdict.match != DumpMatch::Verified) return;
  const MeasuredKeyOffer offer = offerMeasuredKey(key, *verdict.entry);
  report.log(offer.note);
  QJsonObject measured{{"key", keyText(key)},
                       {"entry", QString::fromStdString(verdict.entry->name)},
                       {"title", QString::fromStdString(verdict.entry->title)}};
  if (!offer.line.isEmpty()) {
    report.log(offer.line);
    measured.insert("line", offer.line);
  }
  details->insert("measuredKey", measured);
}

}  // namespace

int runInfoCommand(const CliRequest& request, RunReport& report) {
  aimAtReader(request.readerPath);
  const CartridgeIdentification found = identify(request, report);
  QJsonObject details = keyDetails(found);
  if (found.step != IdentificationStep::Identified) {
    const int code = identificationExitCode(found.step);
    report.result(false, code, QString(), details);
    return code;
  }
  details.insert("cartridge", recordObject(found.record));
  report.result(true, ExitSuccess, QString(), details);
  return ExitSuccess;
}

int runCartridgeCommand(const CliRequest& request, RunReport& report) {
  const Operation* operation = nullptr;
  for (const Operation& each : kOperations)
    if (each.subcommand == request.subcommand) operation = &each;
  if (!operation) return ExitUsage;
  const OperationKind kind = operation->kind;

  Settings settings;
  settings.mapper = request.mapper;
  settings.prgSize = request.prgSize;
  settings.chrSize = request.chrSize;
  settings.ramSize = request.ramSize;
  settings.mirroring = std::max(request.mirroring, 0);

  const int fileCheck = checkFiles(request, kind, report);
  if (fileCheck != ExitSuccess) return fileCheck;
  ChosenList chosenList;
  if (kind == DumpRom) {
    QString listError;
    if (!chooseCartridgeList(request.listPath, &chosenList, &listError))
      return refuse(report, ExitFileError, {listError});
    settings.list = chosenList.list;
  }
  uint32_t key = 0;

  if (kind == FlashRom) {
    // The image names its mapper, as for the FLASH button.
    const int named = imageMapper(request.file);
    // Without a header its sizes are not known: refused before anything is
    // asked of the user or the reader.
    if (named < 0)
      return refuse(report, ExitFileError,
                    {QCoreApplication::translate("FamicomThread",
                                                 "The file does not begin with an iNES header (\"NES\" and 1A), so "
                                                 "the sizes of its PRG and CHR are not known. The cartridge was not "
                                                 "touched.")});
    if (named >= 0 && request.mapper >= 0 && named != request.mapper)
      return refuse(report, ExitUsage,
                    {QStringLiteral("%1 is an image for mapper %2, not for mapper %3 as --mapper says")
                         .arg(request.file)
                         .arg(named)
                         .arg(request.mapper)});
    if (named >= 0) settings.mapper = named;
  }

  // The reader is searched for by the first probe that needs it:
  // identification's, or else the worker's.
  aimAtReader(request.readerPath);
  if (request.autoDetect) {
    const CartridgeIdentification found = identify(request, report);
    if (found.step != IdentificationStep::Identified) {
      const int code = identificationExitCode(found.step);
      report.result(false, code, QString(), keyDetails(found));
      return code;
    }
    if (found.uniformByte >= 0) {
      report.log(QStringLiteral("--auto does not take a bank of one byte throughout for a cartridge; give -m and "
                                "the sizes to read this one anyway."));
      report.result(false, ExitOperationFailed, QString(), keyDetails(found));
      return ExitOperationFailed;
    }
    key = found.key;
    // What the command line states outright stands over the list.
    if (request.mapper < 0) settings.mapper = found.record.mapperNumber;
    if (request.prgSize < 0) settings.prgSize = static_cast<int>(found.record.prgSize);
    if (request.chrSize < 0) settings.chrSize = static_cast<int>(found.record.chrSize);
    if (request.mirroring < 0) settings.mirroring = found.record.mirroring;
  }

  // What each operation cannot do without.
  QStringList missing;
  if (settings.mapper < 0) missing << "--mapper";
  if (kind == DumpRom && settings.prgSize < 0) missing << "--prg";
  if (kind == DumpRom && settings.chrSize < 0) missing << "--chr (0 for CHR RAM)";
  if ((kind == ReadRam || kind == WriteRam) && settings.ramSize < 0) missing << "--ram";
  if (!missing.isEmpty())
    return refuse(report, ExitUsage,
                  {QStringLiteral("%1 needs %2 (or --auto)").arg(QLatin1String(operation->name), missing.join(", "))});
  // A size the image's header cannot count would be saved as a smaller one
  // in front of all the bytes: a broken image.
  if (kind == DumpRom && (settings.prgSize < kPrgUnit || settings.prgSize % kPrgUnit != 0))
    return refuse(report, ExitUsage,
                  {QStringLiteral("--prg: a PRG size in whole 16K units is needed (16K, 32K, 48K, ...), as the "
                                  "image's header counts it")});
  if (kind == DumpRom && settings.chrSize % kChrUnit != 0)
    return refuse(report, ExitUsage,
                  {QStringLiteral("--chr: a CHR size in whole 8K units is needed (0 for CHR RAM, 8K, 16K, ...), as "
                                  "the image's header counts it")});
  if ((kind == ReadRam || kind == WriteRam) && settings.ramSize < smallestRamSize())
    return refuse(report, ExitUsage,
                  {QStringLiteral("--ram: a RAM size of at least %1 bytes is needed").arg(smallestRamSize())});
  if (kind == DumpRom && request.nes2 && settings.ramSize > 0 && !nes2StatesRamSize(settings.ramSize))
    return refuse(report, ExitUsage,
                  {QStringLiteral("--ram: %1 bytes cannot be stated in a NES 2.0 header, which takes 128 bytes "
                                  "times a power of two (128, 256, 512, 1K, ... 2M)")
                       .arg(settings.ramSize)});
  // What the worker's buffer must hold: a larger one it refuses without a
  // word. (Read RAM keeps a header's room in front of the save.)
  const long long chips = kHeaderSize + static_cast<long long>(settings.prgSize) + settings.chrSize;
  if (kind == DumpRom && chips > kMaximumDataSize)
    return refuse(report, ExitUsage,
                  {QStringLiteral("--prg and --chr: %1 bytes with the header, more than a run takes (%2M)")
                       .arg(chips)
                       .arg(kMaximumDataSize / (1024 * 1024))});
  if ((kind == ReadRam || kind == WriteRam) && settings.ramSize > kMaximumDataSize - kHeaderSize)
    return refuse(report, ExitUsage,
                  {QStringLiteral("--ram: %1 bytes, more than a run takes (%2M with the header's room)")
                       .arg(settings.ramSize)
                       .arg(kMaximumDataSize / (1024 * 1024))});

  const QString script = scriptPathOf(settings.mapper);
  const QFileInfo scriptFile(script);
  if (!scriptFile.exists())
    return refuse(report, ExitFileError, {pageText("Not exists script file :"), script});
  if (!scriptFile.isFile()) {
    return refuse(report, ExitFileError,
                  {pageText("The mapper script %1 is not a file but a folder, a device or a pipe: no script can be "
                            "read from it.")
                       .arg(QDir::toNativeSeparators(script))});
  }

  if (!request.autoDetect && kind == DumpRom) key = measureKey(request, report);

  // From here to the last line, a save going into the cartridge is not cut
  // in half by the first Ctrl-C.
  std::optional<UninterruptedWrite> whole;
  if (kind == WriteRam) whole.emplace(kSaveWriteNotice);
  report.log(pageText(operation->startLine) + QStringLiteral("\n") + request.file);
  QJsonObject details{{"file", request.file}, {"mapper", settings.mapper}};
  WorkerOutcome outcome;
  if (kind == DumpRom && (request.passes > 1 || request.nes2)) {
    outcome = dumpInPasses(request, settings, report, &details);
  } else {
    outcome = runOperation(kind, settings, request.oldAdapter, request.file, report);
  }
  if (kind == DumpRom) {
    details.insert("prg", settings.prgSize);
    details.insert("chr", settings.chrSize);
    details.insert("passes", request.passes);
  }
  if (outcome.ok && (kind == DumpRom || kind == ReadRam)) {
    const QByteArray saved = readWhole(request.file);
    const int skip = kind == DumpRom ? kHeaderSize : 0;
    if (saved.size() >= skip)
      details.insert("crc32", keyText(crc32(reinterpret_cast<const uint8_t*>(saved.constData()) + skip,
                                            static_cast<size_t>(saved.size() - skip))));
    details.insert("bytes", saved.size());
    if (kind == DumpRom) offerKey(key, chosenList, saved, settings, report, &details);
  }
  if (outcome.lastLine == identificationFailureLine(IdentificationStep::BootLoader)) report.log(kLeaveTheBootLoader);
  if (outcome.lastLine == QCoreApplication::translate("FamicomThread", kFirmwareGateLine))
    report.log(QStringLiteral("The reader's firmware is older than the operations need: holvin-cli update-firmware "
                              "(with the same --reader, if one was given) brings it up to date."));
  const int code = outcome.ok ? ExitSuccess : failureExitCode(outcome.lastLine);
  if (code == ExitNoReader) {
    const QString silence = readerSilenceLine(request.readerPath);
    if (!silence.isEmpty()) report.log(silence);
  }
  report.result(outcome.ok, code, outcome.ok ? pageText(">Success!") : pageText(">Operation failure."), details);
  if (outcome.endingSignal != 0) {
    std::fflush(nullptr);
    std::signal(outcome.endingSignal, SIG_DFL);
    raise(outcome.endingSignal);
  }
  return code;
}

// A Dump inside one process against a raw replay of the same device I/O.
//
//   holvin-bench-dump CLI REPLAY WORKDIR RUNS NAME=MOUNT:MAPPER:PRG:CHR ...
//
// For each case (a virtual reader mounted at MOUNT holding the cartridge):
//  1. one Dump through the operation worker, as holvin-cli runs it, with the
//     transport's file calls recorded (reads with offset and count, writes
//     with their bytes);
//  2. RUNS rounds, each timing a Dump in this process and the raw replay of
//     the recording in this process (the transport's own file functions,
//     then the image saved, synced and renamed);
//  3. RUNS rounds timing `CLI dump` as a process against the replay as a
//     process (REPLAY), process start and the synced save included. The
//     process replay replays a recording of the command itself, run here
//     with the same arguments, so it holds every call the command makes
//     (its identification read as well as the Dump's).
// Medians and minimums with their ratios are printed (the minimum is the
// run least disturbed by other load), and for step 2 the median time of
// each device call in the Dump and in the replay, and of what each does
// outside its device calls; nothing is judged here.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/dump/io_recording.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/run_report.h"
#include "cli/worker_run.h"
#include "device/drive_access.h"
#include "operations/famicom_thread.h"
#include "operations/script_step.h"
#include "scripting/operation_script.h"

// The transport's file functions, wrapped at link time (-Wl,--wrap on their
// mangled names) so that a run can be recorded.
extern "C" {
int __real__Z12readAtOffsetPKcPvjj(const char* path, void* buffer, uint32_t count, uint32_t offset);
int __real__Z12writeNewFilePKcPKvj(const char* path, const void* buffer, uint32_t count);
int __wrap__Z12readAtOffsetPKcPvjj(const char* path, void* buffer, uint32_t count, uint32_t offset);
int __wrap__Z12writeNewFilePKcPKvj(const char* path, const void* buffer, uint32_t count);
}
#define __real_readAtOffset __real__Z12readAtOffsetPKcPvjj
#define __real_writeNewFile __real__Z12writeNewFilePKcPKvj

namespace {

bool recording = false;
std::vector<IoCall> recorded;
// The duration of each device call of the run being timed, microseconds:
// on a machine where a call answers later after a pause before it, this
// shows which calls of the Dump pay for its own work.
bool timingCalls = false;
std::vector<double> callMicros;

template <typename Call>
int timed(Call call) {
  if (!timingCalls) return call();
  const auto start = std::chrono::steady_clock::now();
  const int result = call();
  callMicros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  return result;
}

}  // namespace

int __wrap__Z12readAtOffsetPKcPvjj(const char* path, void* buffer, uint32_t count, uint32_t offset) {
  if (recording) {
    IoCall call;
    call.path = path;
    call.offset = offset;
    call.count = count;
    recorded.push_back(std::move(call));
  }
  return timed([&] { return __real_readAtOffset(path, buffer, count, offset); });
}

int __wrap__Z12writeNewFilePKcPKvj(const char* path, const void* buffer, uint32_t count) {
  if (recording) {
    IoCall call;
    call.write = true;
    call.path = path;
    call.count = count;
    call.bytes.assign(static_cast<const uint8_t*>(buffer), static_cast<const uint8_t*>(buffer) + count);
    recorded.push_back(std::move(call));
  }
  return timed([&] { return __real_writeNewFile(path, buffer, count); });
}

namespace {

struct Case {
  QString name;
  QString mount;
  int mapper = 0;
  int prgK = 0;
  int chrK = 0;
};

bool parseCase(const QString& text, Case* c) {
  const int equals = text.indexOf('=');
  const QStringList parts = text.mid(equals + 1).split(':');
  if (equals <= 0 || parts.size() != 4) return false;
  c->name = text.left(equals);
  c->mount = parts[0];
  c->mapper = parts[1].toInt();
  c->prgK = parts[2].toInt();
  c->chrK = parts[3].toInt();
  return true;
}

// Processor time of the calling thread (user and system), microseconds. A
// Dump and its replay both sleep in their device calls; what one uses of
// the processor more than the other is its own work, however long the
// reader's answers took.
double threadCpuMicros() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

double lowest(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One Dump through the worker, as holvin-cli runs it; milliseconds, or -1.
double dumpInProcess(const Case& c, const QString& output) {
  static FILE* nowhere = std::fopen("/dev/null", "w");
  RunReport report(RunReport::Style::Text, true, nowhere, nowhere, false);
  FamicomThread worker;
  worker.scriptPath = QCoreApplication::applicationDirPath() + "/mapper/" + QString::number(c.mapper) + ".nut";
  worker.filePath = output;
  worker.operation = DumpRom;
  worker.mapperNumber = c.mapper;
  worker.prgSize = c.prgK * 1024;
  worker.chrSize = c.chrK * 1024;
  report.startRun(worker.prgSize + worker.chrSize);
  QElapsedTimer clock;
  clock.start();
  const WorkerOutcome outcome = runWorker(worker, report);
  const double ms = clock.nsecsElapsed() / 1e6;
  return outcome.ok ? ms : -1;
}

// The dump command, as `holvin-cli` runs it with `arguments`; false when
// it fails.
bool commandInProcess(const QStringList& arguments) {
  static FILE* nowhere = std::fopen("/dev/null", "w");
  CliRequest request;
  QString error;
  if (!parseCommandLine(arguments, &request, &error)) return false;
  RunReport report(RunReport::Style::Text, true, nowhere, nowhere, false);
  return runCartridgeCommand(request, report) == 0;
}

double timedProcess(const QString& program, const QStringList& arguments) {
  QProcess process;
  QElapsedTimer clock;
  clock.start();
  process.start(program, arguments);
  if (!process.waitForFinished(120000) || process.exitCode() != 0) return -1;
  return clock.nsecsElapsed() / 1e6;
}

std::vector<uint8_t> fileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Medians over the rounds, microseconds: each device call of the Dump
// against the same call of the replay (the replay makes the Dump's calls in
// the Dump's order), then the time each spends outside its device calls
// (the Dump's own work and its save, the replay's loop and its save).
void printCallTimes(const QString& name, const std::vector<double>& dumps,
                    const std::vector<std::vector<double>>& dumpCalls, const std::vector<double>& raws,
                    const std::vector<std::vector<double>>& rawCalls) {
  const size_t calls = dumpCalls.empty() ? 0 : dumpCalls.front().size();
  // Only the first calls are listed (a large image makes thousands).
  const size_t listed = std::min<size_t>(calls, 12);
  std::printf("%-6s calls  dump/replay us:", qPrintable(name));
  for (size_t k = 0; k < listed; ++k) {
    std::vector<double> dump;
    std::vector<double> raw;
    for (size_t round = 0; round < dumpCalls.size(); ++round) {
      if (k < dumpCalls[round].size() && k < rawCalls[round].size()) {
        dump.push_back(dumpCalls[round][k]);
        raw.push_back(rawCalls[round][k]);
      }
    }
    if (!dump.empty()) std::printf(" %zu:%.0f/%.0f", k, median(dump), median(raw));
  }
  std::printf("%s\n", listed < calls ? " ..." : "");
  std::vector<double> dumpOutside;
  std::vector<double> rawOutside;
  for (size_t round = 0; round < dumps.size(); ++round) {
    double inDump = 0;
    double inRaw = 0;
    for (double micros : dumpCalls[round]) inDump += micros;
    for (double micros : rawCalls[round]) inRaw += micros;
    dumpOutside.push_back(dumps[round] * 1000 - inDump);
    rawOutside.push_back(raws[round] * 1000 - inRaw);
  }
  std::printf("%-6s outside device calls us: dump %.1f, replay %.1f\n", qPrintable(name), median(dumpOutside),
              median(rawOutside));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  installOperationScripts();
  const QStringList args = application.arguments();
  if (args.size() < 6) {
    std::fprintf(stderr, "usage: %s CLI REPLAY WORKDIR RUNS NAME=MOUNT:MAPPER:PRGK:CHRK ...\n", argv[0]);
    return 2;
  }
  const QString cli = args[1];
  const QString replay = args[2];
  const QString work = args[3];
  const int runs = std::max(1, args[4].toInt());
  std::printf("%-6s %-6s %12s %12s %7s   %12s %12s %7s\n", "image", "stat", "dump ms", "raw I/O ms", "ratio",
              "cli proc ms", "replay ms", "ratio");
  for (int i = 5; i < args.size(); ++i) {
    Case c;
    if (!parseCase(args[i], &c)) {
      std::fprintf(stderr, "bad case %s\n", qPrintable(args[i]));
      return 2;
    }
    setDriveRootSource([root = c.mount.toStdString()] { return std::vector<std::string>{root}; });
    const QString output = work + "/" + c.name + ".nes";
    const QString recordingPath = work + "/" + c.name + ".io";

    // The recorded run, also the warm-up.
    recorded.clear();
    recording = true;
    const bool recordedOk = dumpInProcess(c, output) >= 0;
    recording = false;
    const std::vector<uint8_t> image = fileBytes(output);
    if (!recordedOk || image.empty()) {
      std::fprintf(stderr, "%s: the recorded dump failed\n", qPrintable(c.name));
      return 1;
    }
    const std::string rawOutput = (work + "/" + c.name + ".raw.nes").toStdString();

    // The command's own calls, for the process replay.
    const QStringList cliArguments = {"dump", "--reader", c.mount, "-m", QString::number(c.mapper),
                                      "--prg", QString("%1K").arg(c.prgK), "--chr", QString("%1K").arg(c.chrK),
                                      "--quiet", work + "/" + c.name + ".cli.nes"};
    std::vector<IoCall> dumpCalls = std::move(recorded);
    recorded.clear();
    recording = true;
    const bool commandOk = commandInProcess(cliArguments);
    recording = false;
    if (!commandOk || !saveRecording(recordingPath.toStdString(), recorded)) {
      std::fprintf(stderr, "%s: the recorded dump command failed\n", qPrintable(c.name));
      return 1;
    }
    recorded = std::move(dumpCalls);

    std::vector<double> dumps;
    std::vector<double> raws;
    std::vector<std::vector<double>> dumpCallTimes;
    std::vector<std::vector<double>> rawCallTimes;
    std::vector<double> dumpCpu;
    std::vector<double> rawCpu;
    timingCalls = true;
    for (int round = 0; round < runs; ++round) {
      // Which goes first alternates, so neither gains from the other's
      // warm caches or from the load of the moment. Both go through the
      // wrapped file functions, so both pay for the timing of each call.
      double dump = 0;
      double raw = 0;
      bool replayed = true;
      for (int turn = 0; turn < 2; ++turn) {
        callMicros.clear();
        const double cpuBefore = threadCpuMicros();
        if ((turn + round) % 2 == 0) {
          dump = dumpInProcess(c, output);
          dumpCpu.push_back(threadCpuMicros() - cpuBefore);
          dumpCallTimes.push_back(callMicros);
        } else {
          QElapsedTimer clock;
          clock.start();
          replayed = replayRecording(recorded, __wrap__Z12readAtOffsetPKcPvjj, __wrap__Z12writeNewFilePKcPKvj, image,
                                     rawOutput);
          raw = clock.nsecsElapsed() / 1e6;
          rawCpu.push_back(threadCpuMicros() - cpuBefore);
          rawCallTimes.push_back(callMicros);
        }
      }
      if (dump < 0 || !replayed) {
        std::fprintf(stderr, "%s: round %d failed\n", qPrintable(c.name), round);
        return 1;
      }
      dumps.push_back(dump);
      raws.push_back(raw);
    }
    timingCalls = false;

    const QStringList replayArguments = {recordingPath, output, work + "/" + c.name + ".replay.nes"};
    std::vector<double> cliRuns;
    std::vector<double> replayRuns;
    for (int round = 0; round < runs; ++round) {
      double whole = 0;
      double raw = 0;
      for (int turn = 0; turn < 2; ++turn) {
        if ((turn + round) % 2 == 0) whole = timedProcess(cli, cliArguments);
        else raw = timedProcess(replay, replayArguments);
      }
      if (whole < 0 || raw < 0) {
        std::fprintf(stderr, "%s: process round %d failed\n", qPrintable(c.name), round);
        return 1;
      }
      cliRuns.push_back(whole);
      replayRuns.push_back(raw);
    }
    const struct {
      const char* name;
      double (*of)(std::vector<double>);
    } statistics[] = {{"median", median}, {"min", [](std::vector<double> v) { return lowest(v); }}};
    // Under a load that changes from moment to moment the ratio of each
    // round's pair (taken one right after the other) holds better than the
    // ratio of two medians.
    std::vector<double> dumpRatios;
    std::vector<double> cliRatios;
    for (size_t round = 0; round < dumps.size(); ++round) {
      dumpRatios.push_back(dumps[round] / raws[round]);
      cliRatios.push_back(cliRuns[round] / replayRuns[round]);
    }
    for (const auto& statistic : statistics) {
      const double dumpMs = statistic.of(dumps);
      const double rawMs = statistic.of(raws);
      const double cliMs = statistic.of(cliRuns);
      const double replayMs = statistic.of(replayRuns);
      std::printf("%-6s %-6s %12.2f %12.2f %7.3f   %12.2f %12.2f %7.3f\n", qPrintable(c.name), statistic.name,
                  dumpMs, rawMs, dumpMs / rawMs, cliMs, replayMs, cliMs / replayMs);
    }
    std::printf("%-6s %-6s %12s %12s %7.3f   %12s %12s %7.3f\n", qPrintable(c.name), "paired", "", "",
                median(dumpRatios), "", "", median(cliRatios));
    printCallTimes(c.name, dumps, dumpCallTimes, raws, rawCallTimes);
    std::printf("%-6s processor time us: dump %.1f, replay %.1f (medians; minimums %.1f, %.1f)\n", qPrintable(c.name),
                median(dumpCpu), median(rawCpu), lowest(dumpCpu), lowest(rawCpu));
    std::fflush(stdout);
  }
  return 0;
}

// holvin-bench-mapper-host: runs a mapper benchmark script through the
// program's own script host: the engine opened by openScriptEngine, the
// Dump ROM natives of registerOperationNatives and callEntryPoint, with the
// stub bus in place of the reader. Prints what holvin-bench-mapper prints for
// the same script, so the difference between the two counts is the cost of
// the program's natives and worker around the engine.
// Invoked like holvin-sq: `holvin-bench-mapper-host NAME.nut`.

#include <cstdio>

#include "bench/mapper_host/stub_bus.h"
#include "bench/mapper_host/workload.h"
#include "device/bus_commands.h"
#include "operations/famicom_thread.h"
#include "scripting/operation_script.h"
#include "scripting/script_engine.h"

namespace {

bench::StubBus* stubBus = nullptr;

int stubWrite(const int* addresses, const int* values, int count) { return stubBus->write(addresses, values, count); }
int stubRead(uint32_t address, void* destination, uint32_t count) { return stubBus->read(address, destination, count); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SCRIPT.nut\n", argv[0]);
    return 2;
  }
  bench::StubBus bus;
  stubBus = &bus;
  busOps = BusOps{};
  busOps.cpuRead = stubRead;
  busOps.ppuRead = stubRead;
  busOps.cpuWrite = stubWrite;

  FamicomThread worker;
  worker.operation = DumpRom;
  // print and error output of the script become log lines; show them as the
  // command-line runner would.
  QObject::connect(
      &worker, &FamicomThread::log, &worker,
      [](const QString& line) {
        const QByteArray text = line.toUtf8();
        std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
      },
      Qt::DirectConnection);

  HSQUIRRELVM v = openScriptEngine(&worker);
  registerOperationNatives(v, DumpRom);
  int rc = 1;
  bench::Workload workload;
  if (bench::runScriptFile(v, argv[1]) && bench::readWorkload(v, &workload)) {
    worker.prgSize = static_cast<int>(workload.prgSize);
    worker.chrSize = static_cast<int>(workload.chrSize);
    worker.dataSize = static_cast<int>(bench::kHeaderSize + workload.prgSize + workload.chrSize);
    worker.dataBuffer.assign(static_cast<size_t>(worker.dataSize), 0);
    rc = 0;
    for (long long round = 0; round < workload.rounds && rc == 0; ++round) {
      worker.cpuDone = 0;
      worker.ppuDone = 0;
      if (callEntryPoint(v, "cpu_dump", &worker, 2, worker.prgSize, worker.prgSize) != 0) rc = 1;
      if (rc == 0 && worker.chrSize > 0 &&
          callEntryPoint(v, "ppu_dump", &worker, 2, worker.chrSize, worker.chrSize) != 0) {
        rc = 1;
      }
    }
    if (rc == 0) bus.printSummary(workload.rounds, worker.dataBuffer);
  }
  std::fflush(stdout);
  closeScriptEngine(v);
  return rc;
}

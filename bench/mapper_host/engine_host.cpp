// holvin-bench-mapper: runs a mapper benchmark script on the engine alone.
// It registers cpu_write, cpu_read and ppu_read with the argument checks of
// the program's natives, backed by the stub bus, and calls the Dump ROM entry
// points (cpu_dump, then ppu_dump when there is CHR) as often as the script
// asks. Invoked like holvin-sq: `holvin-bench-mapper NAME.nut`.

#include <squirrel.h>
#include <sqstdaux.h>
#include <sqstdio.h>

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "stub_bus.h"
#include "workload.h"

namespace {

constexpr int kMaxPairs = 10;

// The state the worker handle `d` points at.
struct Host {
  bench::StubBus bus;
  std::vector<uint8_t> buffer;
  long long prgSize = 0;
  long long chrSize = 0;
  long long cpuDone = 0;
  long long ppuDone = 0;
};

void printOut(HSQUIRRELVM, const SQChar* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stdout, format, args);
  va_end(args);
}

void printErr(HSQUIRRELVM, const SQChar* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}

bool readInteger(HSQUIRRELVM v, SQInteger index, SQInteger* out) {
  if (sq_gettype(v, index) != OT_INTEGER) return false;
  return SQ_SUCCEEDED(sq_getinteger(v, index, out));
}

SQInteger nativeCpuWrite(HSQUIRRELVM v) {
  const SQInteger top = sq_gettop(v);
  if (top < 4) return sq_throwerror(v, "argument number error");
  int addresses[kMaxPairs] = {};
  int values[kMaxPairs] = {};
  int pairs = 0;
  for (SQInteger index = 3; index < top && pairs < kMaxPairs; index += 2) {
    SQInteger address = 0;
    SQInteger value = 0;
    if (!readInteger(v, index, &address) || !readInteger(v, index + 1, &value)) {
      return sq_throwerror(v, "argument type error");
    }
    addresses[pairs] = static_cast<int>(address);
    values[pairs] = static_cast<int>(value);
    ++pairs;
  }
  Host* host = static_cast<Host*>(sq_getforeignptr(v));
  return host->bus.write(addresses, values, pairs) != 0 ? 0 : -1;
}

// cpu_read and ppu_read: address and length, then the worker handle; the
// bytes land in the region at the region's running count.
SQInteger blockRead(HSQUIRRELVM v, bool ppu) {
  if (sq_gettop(v) < 4) return sq_throwerror(v, "argument number error");
  SQInteger address = 0;
  SQInteger length = 0;
  if (!readInteger(v, 3, &address) || !readInteger(v, 4, &length)) {
    return sq_throwerror(v, "argument type error");
  }
  SQUserPointer pointer = nullptr;
  if (SQ_FAILED(sq_getuserpointer(v, 2, &pointer)) || pointer == nullptr) {
    return sq_throwerror(v, "1st argument must be d (userpointer)");
  }
  Host* host = static_cast<Host*>(pointer);
  address &= ppu ? 0x3FFF : 0xFFFF;
  length &= 0xFFFF;
  long long& done = ppu ? host->ppuDone : host->cpuDone;
  const long long size = ppu ? host->chrSize : host->prgSize;
  if (done + length > size) return sq_throwerror(v, ppu ? "read passes the end of CHR" : "read passes the end of PRG");
  const long long position = bench::kHeaderSize + (ppu ? host->prgSize : 0) + done;
  done += host->bus.read(static_cast<uint32_t>(address), host->buffer.data() + position,
                         static_cast<uint32_t>(length));
  return 0;
}

SQInteger nativeCpuRead(HSQUIRRELVM v) { return blockRead(v, false); }
SQInteger nativePpuRead(HSQUIRRELVM v) { return blockRead(v, true); }

void registerNative(HSQUIRRELVM v, const char* name, SQFUNCTION function) {
  sq_pushroottable(v);
  sq_pushstring(v, name, -1);
  sq_newclosure(v, function, 0);
  sq_newslot(v, -3, SQFalse);
  sq_pop(v, 1);
}

// Calls the global `name(d, size, size)`. False when it is missing or fails
// (the error handler has reported the failure).
bool callEntryPoint(HSQUIRRELVM v, const char* name, Host* host, long long size) {
  const SQInteger top = sq_gettop(v);
  sq_pushroottable(v);
  sq_pushstring(v, name, -1);
  bool ok = false;
  if (SQ_SUCCEEDED(sq_get(v, -2))) {
    sq_pushroottable(v);
    sq_pushuserpointer(v, host);
    sq_pushinteger(v, size);
    sq_pushinteger(v, size);
    ok = SQ_SUCCEEDED(sq_call(v, 4, SQFalse, SQTrue));
  } else {
    std::fprintf(stderr, "the script has no %s\n", name);
  }
  sq_settop(v, top);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SCRIPT.nut\n", argv[0]);
    return 2;
  }
  HSQUIRRELVM v = sq_open(1024);
  if (!v) {
    std::fprintf(stderr, "cannot create the script engine\n");
    return 1;
  }
  Host host;
  sq_setforeignptr(v, &host);
  sq_setprintfunc(v, printOut, printErr);
  sq_pushroottable(v);
  sqstd_register_iolib(v);
  sqstd_seterrorhandlers(v);
  registerNative(v, "cpu_write", nativeCpuWrite);
  registerNative(v, "cpu_read", nativeCpuRead);
  registerNative(v, "ppu_read", nativePpuRead);

  int rc = 1;
  bench::Workload workload;
  if (bench::runScriptFile(v, argv[1]) && bench::readWorkload(v, &workload)) {
    host.prgSize = workload.prgSize;
    host.chrSize = workload.chrSize;
    host.buffer.assign(static_cast<size_t>(bench::kHeaderSize + workload.prgSize + workload.chrSize), 0);
    rc = 0;
    for (long long round = 0; round < workload.rounds && rc == 0; ++round) {
      host.cpuDone = 0;
      host.ppuDone = 0;
      if (!callEntryPoint(v, "cpu_dump", &host, workload.prgSize)) rc = 1;
      if (rc == 0 && workload.chrSize > 0 && !callEntryPoint(v, "ppu_dump", &host, workload.chrSize)) rc = 1;
    }
    if (rc == 0) host.bus.printSummary(workload.rounds, host.buffer);
  }
  std::fflush(stdout);
  sq_close(v);
  return rc;
}

#pragma once

// What a mapper benchmark script asks of its host, and running the script's
// top-level code that states it. The script leaves three integers in the
// root table: bench_rounds (how many times the host runs the Dump ROM entry
// points), bench_prg_size and bench_chr_size (the sizes passed to cpu_dump
// and ppu_dump). The data buffer is laid out as for Dump ROM: a 16-byte
// header, then PRG, then CHR.

#include <squirrel.h>
#include <sqstdio.h>

#include <cstdio>

namespace bench {

constexpr long long kHeaderSize = 16;
constexpr long long kLargestSize = 64LL << 20;

struct Workload {
  long long rounds = 1;
  long long prgSize = 0;
  long long chrSize = 0;
};

// Compiles and runs the script file with the root table as `this`, like the
// command-line runner. Errors are reported through the VM's print functions
// (compile errors also as "Error [...]" on stdout). Returns false on failure.
inline bool runScriptFile(HSQUIRRELVM v, const char* path) {
  if (SQ_FAILED(sqstd_loadfile(v, path, SQTrue))) {
    const SQChar* err = "unknown";
    sq_getlasterror(v);
    sq_getstring(v, -1, &err);
    std::printf("Error [%s]\n", err);
    sq_pop(v, 1);
    return false;
  }
  sq_pushroottable(v);
  const bool ok = SQ_SUCCEEDED(sq_call(v, 1, SQFalse, SQTrue));
  sq_pop(v, 1);  // the script's closure
  return ok;
}

// Reads one integer slot of the root table into `out` when it is there.
// Returns false (with a message on stderr) when it holds something else.
inline bool readRootInteger(HSQUIRRELVM v, const char* name, long long* out) {
  const SQInteger top = sq_gettop(v);
  bool ok = true;
  sq_pushroottable(v);
  sq_pushstring(v, name, -1);
  if (SQ_SUCCEEDED(sq_rawget(v, -2))) {
    SQInteger value = 0;
    if (sq_gettype(v, -1) == OT_INTEGER && SQ_SUCCEEDED(sq_getinteger(v, -1, &value))) {
      *out = value;
    } else {
      std::fprintf(stderr, "%s must be an integer\n", name);
      ok = false;
    }
  }
  sq_settop(v, top);
  return ok;
}

inline bool readWorkload(HSQUIRRELVM v, Workload* workload) {
  if (!readRootInteger(v, "bench_rounds", &workload->rounds) ||
      !readRootInteger(v, "bench_prg_size", &workload->prgSize) ||
      !readRootInteger(v, "bench_chr_size", &workload->chrSize)) {
    return false;
  }
  if (workload->rounds < 0 || workload->prgSize < 0 || workload->chrSize < 0 ||
      workload->prgSize > kLargestSize || workload->chrSize > kLargestSize) {
    std::fprintf(stderr, "bench_rounds, bench_prg_size and bench_chr_size must be 0..%lld\n", kLargestSize);
    return false;
  }
  return true;
}

}  // namespace bench

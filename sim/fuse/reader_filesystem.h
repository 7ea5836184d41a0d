#pragma once

// The virtual reader's drive as a FUSE filesystem: a root directory holding
// CMD.CMD, B-DRIVER.DMP and DUMP.ROM with fixed sizes and direct I/O (every
// read reaches the reader, nothing is cached).

#include <cstdio>
#include <string>
#include <vector>

#include "sim/fault_injection.h"
#include "sim/reader.h"

namespace sim {

class Cartridge;

struct ReaderDrive {
  Reader* reader = nullptr;
  Cartridge* cartridge = nullptr;  // its battery RAM is saved after every batch
  FaultInjector faults;
  std::FILE* log = nullptr;  // the command log, or null
  void note(const std::string& line);
};

// Mounts `drive` at mountPoint and serves requests until unmounted, until
// SIGINT/SIGTERM/SIGHUP or, when `lifeline` is a descriptor (not -1), until
// it reads end-of-file; then unmounts. Returns the process exit status; on
// failure prints one line to stderr.
int serveReaderDrive(ReaderDrive& drive, const std::string& mountPoint, const std::vector<std::string>& fuseOptions,
                     bool debug, int lifeline, const char* program);

}  // namespace sim

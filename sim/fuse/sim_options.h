#pragma once

// The command line of holvin-sim:
//   holvin-sim [options] CART.nes MOUNTPOINT

#include <string>
#include <vector>

#include "sim/boards/board.h"
#include "sim/fault_injection.h"
#include "sim/reader_controller.h"

namespace sim {

struct SimOptions {
  std::string cartridgePath;
  std::string mountPoint;
  ControllerOptions controller;
  EraseTiming eraseTiming;
  bool flashBoard = false;  // mapper 0: the rewritable board with flash chips
  bool blankFlash = false;  // flash boards start erased
  std::string logPath;      // command log; empty for none
  FaultPlan faults;
  std::vector<std::string> fuseOptions;  // passed on with -o
  int lifeline = -1;        // end when this descriptor reads end-of-file; -1 for none
  bool help = false;
  bool debug = false;       // FUSE's own request trace on stderr
};

// Parses argv. Returns false and sets error to one line on a bad command
// line; with --help sets options.help and returns true.
bool parseSimOptions(int argc, char** argv, SimOptions& options, std::string& error);

// The --help text.
std::string simUsage(const char* program);

}  // namespace sim

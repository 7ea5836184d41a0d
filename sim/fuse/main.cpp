// holvin-sim: mounts the virtual cartridge reader as a drive with FUSE.
//   holvin-sim [options] CART.nes MOUNTPOINT     (holvin-sim --help)

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

#include "sim/boards/cartridge.h"
#include "sim/fuse/reader_filesystem.h"
#include "sim/fuse/sim_options.h"
#include "sim/reader.h"

int main(int argc, char** argv) {
  const char* program = "holvin-sim";
  sim::SimOptions options;
  std::string error;
  if (!sim::parseSimOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(sim::simUsage(program).c_str(), stdout);
    return 0;
  }

  if (options.lifeline >= 0 && fcntl(options.lifeline, F_GETFD) == -1) {
    std::fprintf(stderr, "%s: --lifeline: descriptor %d is not open\n", program, options.lifeline);
    return 2;
  }

  struct stat mountInfo {};
  if (stat(options.mountPoint.c_str(), &mountInfo) != 0 || !S_ISDIR(mountInfo.st_mode)) {
    std::fprintf(stderr, "%s: the mount point %s is not a directory\n", program, options.mountPoint.c_str());
    return 1;
  }

  sim::BoardOptions boardOptions;
  boardOptions.flash = options.flashBoard;
  boardOptions.blankFlash = options.blankFlash;
  boardOptions.eraseTiming = options.eraseTiming;
  std::unique_ptr<sim::Cartridge> cartridge = sim::Cartridge::open(options.cartridgePath, boardOptions, error);
  if (!cartridge) {
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return 1;
  }

  sim::ReaderDrive drive;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> log(nullptr, std::fclose);
  if (!options.logPath.empty()) {
    log.reset(std::fopen(options.logPath.c_str(), "w"));
    if (!log) {
      std::fprintf(stderr, "%s: cannot write the command log %s\n", program, options.logPath.c_str());
      return 1;
    }
    drive.log = log.get();
  }
  sim::Reader reader(cartridge->board(), options.controller, [&drive](const std::string& line) { drive.note(line); });
  drive.reader = &reader;
  drive.cartridge = cartridge.get();
  drive.faults = sim::FaultInjector(options.faults);

  const int status = sim::serveReaderDrive(drive, options.mountPoint, options.fuseOptions, options.debug,
                                             options.lifeline, program);
  if (!cartridge->flushBatteryRam(error)) {
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return 1;
  }
  return status;
}

#include "sim/fuse/sim_options.h"

#include <getopt.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "sim/boards/board_factory.h"

namespace sim {

namespace {

enum OptionId {
  kFirmware = 256,
  kDeviceKeyOption,
  kFirmwareKey,
  kErasePolls,
  kEraseMs,
  kFlash,
  kBlankFlash,
  kLog,
  kFailWrites,
  kShortReads,
  kFailReads,
  kVanish,
  kHang,
  kPause,
  kBadBlock,
  kLoseWrites,
  kNoisyReads,
  kDebug,
  kLifeline,
};

bool parseCount(const char* text, long max, long& value) {
  if (!text || !*text) return false;
  errno = 0;
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  return errno == 0 && *end == '\0' && value >= 0 && value <= max;
}

bool parseHex(const char* text, uint8_t* out, size_t bytes) {
  if (std::strlen(text) != bytes * 2) return false;
  for (size_t i = 0; i < bytes; ++i) {
    unsigned value = 0;
    for (int k = 0; k < 2; ++k) {
      const char c = text[2 * i + k];
      unsigned digit;
      if (c >= '0' && c <= '9') digit = c - '0';
      else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      else return false;
      value = value * 16 + digit;
    }
    out[i] = static_cast<uint8_t>(value);
  }
  return true;
}

}  // namespace

std::string simUsage(const char* program) {
  std::string text = std::string("Usage: ") + program + " [options] CART.nes MOUNTPOINT\n";
  text +=
      "Mounts a virtual cartridge reader holding CART.nes at MOUNTPOINT. The drive\n"
      "shows CMD.CMD, B-DRIVER.DMP and DUMP.ROM; battery RAM is kept in CART.sav.\n"
      "Runs in the foreground; SIGINT, SIGTERM or `fusermount3 -u MOUNTPOINT` unmount.\n"
      "\n"
      "Reader:\n"
      "  --firmware=STATE        start state: FW300, FW301, FW302 (default) or boot\n"
      "                          (the boot loader after an interrupted update)\n"
      "  --device-key=HEX        the 16-byte DeviceKey answer of the normal firmware,\n"
      "                          32 hex digits (default: random per mount)\n"
      "  --firmware-key=HEX      the boot loader's 8-byte firmware XOR key, 16 hex\n"
      "                          digits (default: the key every reader of this model has)\n"
      "  --log=FILE              command log: one decoded line per executed or\n"
      "                          rejected sector (\"!\" lines note injected faults)\n"
      "Cartridge:\n"
      "  --flash                 mapper 0: a rewritable board with PRG and CHR flash\n"
      "  --blank-flash           flash boards start erased\n"
      "  --erase-polls=N         a chip erase is done after N reads of the chip (default 3)\n"
      "  --erase-ms=MS           ... or after MS milliseconds (default 0: not used;\n"
      "                          both 0: an erase is done at once)\n"
      "Fault injection (N counts from the mount; off unless given):\n"
      "  --fail-writes-after=N   CMD.CMD batches after the first N fail with an I/O error\n"
      "  --short-reads-after=N   reads of B-DRIVER.DMP/DUMP.ROM after the first N\n"
      "                          deliver half of what was asked\n"
      "  --fail-reads-after=N    such reads after the first N fail with an I/O error\n"
      "  --vanish-after=N        after N batches and reads the reader is gone: its\n"
      "                          files disappear and open files give I/O errors\n"
      "  --hang-after=N          after N batches and reads the reader answers nothing:\n"
      "                          later requests wait until the drive is unmounted,\n"
      "                          then fail with an I/O error\n"
      "  --pause-after=N         after N batches and reads the reader answers nothing\n"
      "                          until this program gets SIGUSR1, then goes on as\n"
      "                          before (unmounting ends the wait with an I/O error);\n"
      "                          may be given again for further pauses, one SIGUSR1\n"
      "                          each\n"
      "  --bad-firmware-block=K  firmware block K (0..47) never reports a matching\n"
      "                          checksum\n"
      "  --lose-writes-at=ADDR   CPU writes to ADDR (hex, e.g. 6010) never reach the\n"
      "                          cartridge, like a stuck battery-RAM cell\n"
      "  --noisy-reads-at=ADDR   CPU reads of ADDR (hex) give another value each time,\n"
      "                          like a dirty contact\n"
      "Other:\n"
      "  --lifeline=FD           end as on SIGTERM once descriptor FD reads end-of-file:\n"
      "                          give it the read end of a pipe whose write end only\n"
      "                          the starting program holds (0 for stdin), and the\n"
      "                          drive goes away with that program, however it ends\n"
      "  -o OPTIONS              further FUSE mount options (comma separated)\n"
      "  -d, --debug             FUSE request trace on stderr\n"
      "  -h, --help              this text\n"
      "\n"
      "Mappers: ";
  text += supportedMappers();
  text += "\n";
  return text;
}

bool parseSimOptions(int argc, char** argv, SimOptions& options, std::string& error) {
  static const option longOptions[] = {
      {"firmware", required_argument, nullptr, kFirmware},
      {"device-key", required_argument, nullptr, kDeviceKeyOption},
      {"firmware-key", required_argument, nullptr, kFirmwareKey},
      {"erase-polls", required_argument, nullptr, kErasePolls},
      {"erase-ms", required_argument, nullptr, kEraseMs},
      {"flash", no_argument, nullptr, kFlash},
      {"blank-flash", no_argument, nullptr, kBlankFlash},
      {"log", required_argument, nullptr, kLog},
      {"fail-writes-after", required_argument, nullptr, kFailWrites},
      {"short-reads-after", required_argument, nullptr, kShortReads},
      {"fail-reads-after", required_argument, nullptr, kFailReads},
      {"vanish-after", required_argument, nullptr, kVanish},
      {"hang-after", required_argument, nullptr, kHang},
      {"pause-after", required_argument, nullptr, kPause},
      {"bad-firmware-block", required_argument, nullptr, kBadBlock},
      {"lose-writes-at", required_argument, nullptr, kLoseWrites},
      {"noisy-reads-at", required_argument, nullptr, kNoisyReads},
      {"debug", no_argument, nullptr, kDebug},
      {"lifeline", required_argument, nullptr, kLifeline},
      {"help", no_argument, nullptr, 'h'},
      {nullptr, 0, nullptr, 0},
  };
  optind = 0;  // rescan from the start (also resets getopt's state)
  opterr = 0;
  int id;
  int longIndex = -1;
  while ((id = getopt_long(argc, argv, "ho:d", longOptions, &longIndex)) != -1) {
    long value = 0;
    const std::string name = id >= 256 && longIndex >= 0 ? std::string("--") + longOptions[longIndex].name
                                                         : std::string();
    longIndex = -1;
    switch (id) {
      case 'h':
        options.help = true;
        return true;
      case 'o':
        options.fuseOptions.push_back(optarg);
        break;
      case 'd':
      case kDebug:
        options.debug = true;
        break;
      case kFirmware: {
        const std::string state = optarg;
        if (state == "FW300") options.controller.start = FirmwareStart::Fw300;
        else if (state == "FW301") options.controller.start = FirmwareStart::Fw301;
        else if (state == "FW302") options.controller.start = FirmwareStart::Fw302;
        else if (state == "boot") options.controller.start = FirmwareStart::BootLoader;
        else {
          error = "--firmware: \"" + state + "\" is not FW300, FW301, FW302 or boot";
          return false;
        }
        break;
      }
      case kDeviceKeyOption:
        if (!parseHex(optarg, options.controller.sessionKey.data(), 16)) {
          error = "--device-key: give 16 bytes as 32 hex digits";
          return false;
        }
        options.controller.fixedSessionKey = true;
        break;
      case kFirmwareKey:
        if (!parseHex(optarg, options.controller.firmwareXorKey.data(), 8)) {
          error = "--firmware-key: give 8 bytes as 16 hex digits";
          return false;
        }
        break;
      case kErasePolls:
      case kEraseMs:
        if (!parseCount(optarg, UINT_MAX > LONG_MAX ? LONG_MAX : static_cast<long>(UINT_MAX), value)) {
          error = name + ": \"" + optarg + "\" is not a count";
          return false;
        }
        (id == kErasePolls ? options.eraseTiming.polls : options.eraseTiming.milliseconds) =
            static_cast<unsigned>(value);
        break;
      case kFlash:
        options.flashBoard = true;
        break;
      case kBlankFlash:
        options.blankFlash = true;
        break;
      case kLog:
        options.logPath = optarg;
        break;
      case kPause:
        if (!parseCount(optarg, INT_MAX, value)) {
          error = name + ": \"" + optarg + "\" is not a count";
          return false;
        }
        options.faults.pausesAfter.push_back(static_cast<int>(value));
        break;
      case kFailWrites:
      case kShortReads:
      case kFailReads:
      case kVanish:
      case kHang:
        if (!parseCount(optarg, INT_MAX, value)) {
          error = name + ": \"" + optarg + "\" is not a count";
          return false;
        }
        (id == kFailWrites   ? options.faults.failBatchesAfter
         : id == kShortReads ? options.faults.shortReadsAfter
         : id == kFailReads  ? options.faults.failReadsAfter
         : id == kVanish     ? options.faults.vanishAfter
                             : options.faults.hangAfter) = static_cast<int>(value);
        break;
      case kLifeline:
        if (!parseCount(optarg, INT_MAX, value)) {
          error = std::string("--lifeline: \"") + optarg + "\" is not a file descriptor";
          return false;
        }
        options.lifeline = static_cast<int>(value);
        break;
      case kLoseWrites:
      case kNoisyReads: {
        char* end = nullptr;
        const unsigned long address = std::strtoul(optarg, &end, 16);
        if (*optarg == '\0' || *end != '\0' || address > 0xFFFF) {
          error = name + ": \"" + optarg + "\" is not a CPU address (hex, 0..FFFF)";
          return false;
        }
        (id == kLoseWrites ? options.controller.lostWriteAddress : options.controller.noisyReadAddress) =
            static_cast<int>(address);
        break;
      }
      case kBadBlock:
        if (!parseCount(optarg, kFirmwareBlockCount - 1, value)) {
          error = std::string("--bad-firmware-block: \"") + optarg + "\" is not a block number 0..47";
          return false;
        }
        options.controller.badChecksumBlock = static_cast<int>(value);
        break;
      default:
        if (optopt != 0 && optopt < 256)
          error = std::string("unknown option -") + static_cast<char>(optopt) + " or missing value";
        else
          error = std::string("unknown option ") + (optind > 0 && optind <= argc ? argv[optind - 1] : "") + " or missing value";
        error += " (see --help)";
        return false;
    }
  }
  if (argc - optind != 2) {
    error = "give the cartridge image and the mount point (see --help)";
    return false;
  }
  options.cartridgePath = argv[optind];
  options.mountPoint = argv[optind + 1];
  return true;
}

}  // namespace sim

#include "sim/boards/board_factory.h"

#include "sim/boards/axrom_board.h"
#include "sim/boards/cnrom_board.h"
#include "sim/boards/flash_nrom_board.h"
#include "sim/boards/gxrom_board.h"
#include "sim/boards/mmc1_board.h"
#include "sim/boards/mmc3_board.h"
#include "sim/boards/nrom_board.h"
#include "sim/boards/unrom512_board.h"
#include "sim/boards/uxrom_board.h"

namespace sim {

namespace {

constexpr size_t KiB = 1024;

bool isPowerOfTwo(size_t n) { return n != 0 && (n & (n - 1)) == 0; }

std::string kib(size_t bytes) { return std::to_string(bytes / KiB) + " KiB"; }

// Discrete latches that share the data bus with the PRG ROM. Mappers 2, 3
// and 7 name the variant in the NES 2.0 submapper: 1 has no bus conflicts,
// 2 has AND-type conflicts, and 0 (every iNES 1.0 image) says nothing, so
// the common case of the real cartridges, conflicts, is simulated. GxROM
// (66) always has them.
BusConflicts busConflictsOf(const InesImage& image) {
  switch (image.mapper) {
    case 2:
    case 3:
    case 7: return image.submapper == 1 ? BusConflicts::None : BusConflicts::And;
    case 66: return BusConflicts::And;
    default: return BusConflicts::None;
  }
}

}  // namespace

const char* supportedMappers() {
  return "0 NROM (NROM flash with the flash option), 1 MMC1, 2 UxROM, 3 CNROM, 4 MMC3, 7 AxROM, 30 UNROM-512, "
         "66 GxROM";
}

std::unique_ptr<Board> createBoard(const InesImage& image, const BoardOptions& options, std::string& error) {
  const size_t prg = image.prg.size();
  const size_t chr = image.chr.size();
  // Boards without a RAM of their own get 8 KiB at $6000 when the image
  // asks for battery-backed RAM.
  const size_t batteryRamSize = image.battery ? 8 * KiB : 0;
  auto fail = [&](const std::string& why) -> std::unique_ptr<Board> {
    error = "mapper " + std::to_string(image.mapper) + ": " + why;
    return nullptr;
  };
  auto prgBetween = [&](size_t low, size_t high) {
    return isPowerOfTwo(prg) && prg >= low && prg <= high;
  };

  if (prg == 0) return fail("the image holds no PRG");
  if (options.flash && image.mapper != 0 && image.mapper != 30)
    return fail("the flash option is for mapper 0 images; mapper 30 is always a flash board");

  std::unique_ptr<Board> board;
  switch (image.mapper) {
    case 0:
      if (prg > 32 * KiB) return fail("NROM holds 16 or 32 KiB of PRG, the image has " + kib(prg));
      if (chr > 8 * KiB) return fail("NROM holds 8 KiB of CHR, the image has " + kib(chr));
      if (options.flash)
        board = std::make_unique<FlashNromBoard>(image, options.eraseTiming, options.blankFlash);
      else
        board = std::make_unique<NromBoard>(image, batteryRamSize);
      break;
    case 1:
      if (prg > 512 * KiB) return fail("MMC1 reaches at most 512 KiB of PRG, the image has " + kib(prg));
      if (prg > 256 * KiB && prg != 512 * KiB)
        return fail("a SUROM board holds 512 KiB of PRG, the image has " + kib(prg));
      board = std::make_unique<Mmc1Board>(image);
      break;
    case 2:
      board = std::make_unique<UxromBoard>(image, batteryRamSize, busConflictsOf(image));
      break;
    case 3:
      board = std::make_unique<CnromBoard>(image, batteryRamSize, busConflictsOf(image));
      break;
    case 4:
      board = std::make_unique<Mmc3Board>(image);
      break;
    case 7:
      board = std::make_unique<AxromBoard>(image, batteryRamSize, busConflictsOf(image));
      break;
    case 30:
      if (!prgBetween(32 * KiB, 512 * KiB))
        return fail("UNROM-512 holds a flash chip of 32 to 512 KiB (a power of two), the image has " + kib(prg));
      board = std::make_unique<Unrom512Board>(image, options.eraseTiming, options.blankFlash);
      break;
    case 66:
      board = std::make_unique<GxromBoard>(image, batteryRamSize, busConflictsOf(image));
      break;
    default:
      return fail(std::string("not simulated; the virtual reader knows ") + supportedMappers());
  }
  board->powerOn();
  return board;
}

}  // namespace sim

#pragma once

// Chooses and builds the board for an iNES image by its mapper number.

#include <memory>
#include <string>

#include "sim/boards/board.h"
#include "sim/boards/ines_image.h"

namespace sim {

struct BoardOptions {
  // Mapper 0 only: build the rewritable "NROM flash" board (PRG and CHR on
  // flash chips) instead of mask-ROM NROM. holvin-sim sets it with --flash.
  // Mapper 30 (UNROM-512) is always a flash board.
  bool flash = false;
  // Flash boards: the chips start erased instead of holding the image.
  bool blankFlash = false;
  EraseTiming eraseTiming;
};

// The mappers createBoard knows, for --help texts and error lines.
const char* supportedMappers();

// Returns null and sets error to one line when the mapper is not simulated
// or the image's sizes do not fit the board.
std::unique_ptr<Board> createBoard(const InesImage& image, const BoardOptions& options, std::string& error);

}  // namespace sim

#pragma once

// The cartridge in the virtual reader's slot: the board built from a .nes
// image and, when the board has battery RAM, the .sav file beside the image
// that keeps it between mounts.
//
// The reader core opens it once at mount, drives board(), and calls
// flushBatteryRam() after every executed CMD.CMD write and once more when it
// unmounts; the RAM is saved only when it changed.

#include <memory>
#include <string>

#include "sim/boards/battery_file.h"
#include "sim/boards/board.h"
#include "sim/boards/board_factory.h"
#include "sim/boards/ines_image.h"

namespace sim {

class Cartridge {
 public:
  // Loads the image, builds its board and loads its .sav file. Returns null
  // and sets error to one line on failure.
  static std::unique_ptr<Cartridge> open(const std::string& imagePath, const BoardOptions& options,
                                         std::string& error);

  Board& board() { return *board_; }
  const InesImage& image() const { return image_; }
  // The .sav path, or empty when the board keeps no battery RAM.
  std::string batteryFilePath() const;

  bool flushBatteryRam(std::string& error);

 private:
  Cartridge() = default;

  InesImage image_;
  std::unique_ptr<Board> board_;
  std::unique_ptr<BatteryFile> battery_;
};

}  // namespace sim

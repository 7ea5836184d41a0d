#pragma once

// The .sav file that keeps a cartridge's battery RAM between mounts, like the
// battery on the board: a raw image of the RAM, exactly its size.

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

class BatteryFile {
 public:
  explicit BatteryFile(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }

  // Fills ram from the file. A missing file leaves ram as it is (a fresh
  // battery); a file of another size than ram is refused, so a save from a
  // different cartridge is never half-used or overwritten.
  bool load(std::vector<uint8_t>& ram, std::string& error);

  // Writes ram when it differs from what the file holds (as last loaded or
  // saved). The file is replaced atomically: a temporary file beside it is
  // written, flushed to disk and renamed over it.
  bool saveIfChanged(const std::vector<uint8_t>& ram, std::string& error);

 private:
  std::string path_;
  std::vector<uint8_t> onDisk_;
  bool known_ = false;  // onDisk_ holds the file's contents
};

// The .sav path beside a cartridge image: "games/demo.nes" -> "games/demo.sav".
std::string batteryFilePath(const std::string& imagePath);

}  // namespace sim

#include "sim/boards/cartridge.h"

namespace sim {

std::unique_ptr<Cartridge> Cartridge::open(const std::string& imagePath, const BoardOptions& options,
                                           std::string& error) {
  std::unique_ptr<Cartridge> cartridge(new Cartridge);
  if (!loadInesImage(imagePath, cartridge->image_, error)) return nullptr;
  cartridge->board_ = createBoard(cartridge->image_, options, error);
  if (!cartridge->board_) {
    error = imagePath + ": " + error;
    return nullptr;
  }
  if (std::vector<uint8_t>* ram = cartridge->board_->batteryRam()) {
    cartridge->battery_ = std::make_unique<BatteryFile>(sim::batteryFilePath(imagePath));
    if (!cartridge->battery_->load(*ram, error)) return nullptr;
  }
  return cartridge;
}

std::string Cartridge::batteryFilePath() const {
  return battery_ ? battery_->path() : std::string();
}

bool Cartridge::flushBatteryRam(std::string& error) {
  if (!battery_) return true;
  return battery_->saveIfChanged(*board_->batteryRam(), error);
}

}  // namespace sim

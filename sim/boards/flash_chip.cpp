#include "sim/boards/flash_chip.h"

#include <algorithm>

namespace sim {

namespace {

constexpr size_t kSectorSize = 4096;
constexpr uint8_t kManufacturerId = 0xBF;

uint8_t deviceId(size_t size) {
  if (size > 0x40000) return 0xB7;  // 4 Mbit
  if (size > 0x20000) return 0xB6;  // 2 Mbit
  return 0xB5;                      // 1 Mbit and smaller
}

}  // namespace

FlashChip::FlashChip(std::vector<uint8_t> contents, EraseTiming timing)
    : cells_(std::move(contents)),
      timing_(timing),
      commandMask_(uint32_t(std::min<size_t>(cells_.size(), 0x8000) - 1)) {}

bool FlashChip::erasing() {
  if (eraseRunning_ && timing_.milliseconds != 0 &&
      std::chrono::steady_clock::now() - eraseStart_ >= std::chrono::milliseconds(timing_.milliseconds)) {
    finishErase();
  }
  return eraseRunning_;
}

uint8_t FlashChip::read(uint32_t address) {
  if (erasing()) {
    if (timing_.polls != 0 && busyReads_ >= timing_.polls) {
      finishErase();
    } else {
      ++busyReads_;
      // Data polling: bit 7 reads 0 until the cells are blank, bit 6
      // toggles on every read, bit 3 shows the erase is under way.
      toggle_ = !toggle_;
      return uint8_t(0x08 | (toggle_ ? 0x40 : 0x00));
    }
  }
  if (idMode_) return (address & 1) ? deviceId(cells_.size()) : kManufacturerId;
  return cells_[address % cells_.size()];
}

void FlashChip::write(uint32_t address, uint8_t value) {
  if (erasing()) return;
  const Step step = step_;
  step_ = Step::Idle;
  switch (step) {
    case Step::Idle:
      if (value == 0xF0)
        idMode_ = false;
      else if (value == 0xAA && isUnlock1(address))
        step_ = Step::Unlocked1;
      break;
    case Step::Unlocked1:
      if (value == 0x55 && isUnlock2(address)) step_ = Step::Unlocked2;
      break;
    case Step::Unlocked2:
      if (!isUnlock1(address)) break;
      if (value == 0xA0) step_ = Step::Program;
      else if (value == 0x80) step_ = Step::Erase1;
      else if (value == 0x90) idMode_ = true;
      else if (value == 0xF0) idMode_ = false;
      break;
    case Step::Program: {
      uint8_t& cell = cells_[address % cells_.size()];
      cell &= value;
      break;
    }
    case Step::Erase1:
      if (value == 0xAA && isUnlock1(address)) step_ = Step::Erase2;
      break;
    case Step::Erase2:
      if (value == 0x55 && isUnlock2(address)) step_ = Step::Erase3;
      break;
    case Step::Erase3:
      if (value == 0x10 && isUnlock1(address))
        startErase(0, cells_.size());
      else if (value == 0x30)
        startErase((address % cells_.size()) / kSectorSize * kSectorSize, std::min(kSectorSize, cells_.size()));
      break;
  }
}

void FlashChip::startErase(size_t first, size_t count) {
  idMode_ = false;
  eraseRunning_ = true;
  eraseFirst_ = first;
  eraseCount_ = count;
  busyReads_ = 0;
  eraseStart_ = std::chrono::steady_clock::now();
  if (timing_.polls == 0 && timing_.milliseconds == 0) finishErase();
}

void FlashChip::finishErase() {
  std::fill_n(cells_.begin() + long(eraseFirst_), eraseCount_, 0xFF);
  eraseRunning_ = false;
}

}  // namespace sim

#include "device/reader_lock.h"

#include <atomic>
#include <map>

#include "device/drive_lock.h"

namespace {

struct Taken {
  DriveLock lock;
  int holders = 0;
};

// The drives this process holds, by root as given. The table is only ever
// touched for a moment, so a spin suffices (and builds where the standard
// library has no mutex, as some MinGW builds).
std::map<std::string, Taken> taken;
std::atomic_flag tableBusy = ATOMIC_FLAG_INIT;

class TableHold {
 public:
  TableHold() {
    while (tableBusy.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~TableHold() { tableBusy.clear(std::memory_order_release); }
  TableHold(const TableHold&) = delete;
  TableHold& operator=(const TableHold&) = delete;
};

}  // namespace

ReaderLock::ReaderLock(const std::string& root) : root_(root) {
  const TableHold hold;
  auto found = taken.find(root_);
  if (found == taken.end()) {
    DriveLock lock;
    if (lockDrive(root_, &lock) == DriveLockResult::Busy) return;
    found = taken.emplace(root_, Taken{lock, 0}).first;
  }
  ++found->second.holders;
  held_ = true;
}

ReaderLock::~ReaderLock() {
  if (!held_) return;
  const TableHold hold;
  const auto found = taken.find(root_);
  if (found == taken.end() || --found->second.holders > 0) return;
  unlockDrive(found->second.lock);
  taken.erase(found);
}

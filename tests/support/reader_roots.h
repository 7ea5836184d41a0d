#pragma once

// The one way tests choose which reader the device link talks to: while a
// ReaderRoots lives, drive discovery tries exactly the given roots (an empty
// list: no reader at all, whatever is attached to the machine). Afterwards
// the platform's own enumeration is back.

#include <string>
#include <vector>

#include "device/drive_access.h"

namespace test_support {

class ReaderRoots {
 public:
  explicit ReaderRoots(std::vector<std::string> roots = {}) {
    setDriveRootSource([roots] { return roots; });
  }
  ~ReaderRoots() { setDriveRootSource({}); }
  ReaderRoots(const ReaderRoots&) = delete;
  ReaderRoots& operator=(const ReaderRoots&) = delete;
};

}  // namespace test_support

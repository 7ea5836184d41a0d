#pragma once

// Runs a program of the machine's (umount, mkfs.vfat) for a test fixture,
// its output discarded, and waits for it.

#include <string>
#include <vector>

namespace test_support {

// The program's exit status, or -1 when it could not be run or did not
// exit by itself. The first word is looked up on PATH.
int runQuietly(const std::vector<std::string>& command);

}  // namespace test_support

// waitMs waits at least the time asked for.

#include <gtest/gtest.h>

#include <chrono>

#include "scripting/wait_ms.h"

TEST(WaitMs, WaitsAtLeastTheTimeAskedFor) {
  for (int ms : {0, 1, 30}) {
    const auto start = std::chrono::steady_clock::now();
    waitMs(ms);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(ms)) << ms;
  }
}

#include "scripting/wait_ms.h"

#include <chrono>
#include <thread>

void waitMs(int milliseconds) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto wanted = std::chrono::milliseconds(milliseconds);
  for (;;) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    if (elapsed >= wanted) return;
    // Nap for at most a millisecond so the wait ends within about a
    // millisecond of its time, without spinning the core.
    const auto left = wanted - elapsed;
    std::this_thread::sleep_for(left < std::chrono::milliseconds(1) ? left : std::chrono::milliseconds(1));
  }
}

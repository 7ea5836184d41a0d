#pragma once

// Waits the given number of milliseconds on a monotonic millisecond clock.
// The thread processes no events meanwhile; it naps briefly between clock
// reads so a long wait (a flash erase may take minutes) does not occupy a
// whole core.
void waitMs(int milliseconds);

#pragma once

// The first exchange with the reader that went wrong since the record was
// last cleared: a command batch that did not reach CMD.CMD whole, or a read
// of B-DRIVER.DMP or DUMP.ROM that delivered fewer bytes than asked. The
// transport notes it and goes on reporting counts as before; whoever runs
// an operation clears the record when it starts and, when the operation
// fails, can name the reader as the cause instead of what a script or a
// check made of the missing bytes. Looking for the reader (findDevice) is
// not recorded: drives that are not the reader do not answer it.

#include <cstdint>

struct DeviceFault {
  const char* file = nullptr;  // "CMD.CMD", "B-DRIVER.DMP" or "DUMP.ROM"; null while none was noted
  bool writing = false;
  uint32_t asked = 0;   // bytes asked for (read) or sent (write)
  int delivered = 0;    // bytes that were read or written
  int systemError = 0;  // errno of the failing call; 0 when the system reported none
};

void clearDeviceFault();
// Notes a failed exchange unless one has been noted since the last clearing.
void noteDeviceFault(const DeviceFault& fault);
DeviceFault firstDeviceFault();

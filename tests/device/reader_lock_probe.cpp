// Another process for the reader lock's tests: takes the lock of the drive
// holding FOLDER, prints "held" or "busy", and keeps it until its standard
// input ends.
//
//   reader_lock_probe FOLDER

#include <unistd.h>

#include <cstdio>

#include "device/reader_lock.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const ReaderLock lock(argv[1]);
  std::printf("%s\n", lock.held() ? "held" : "busy");
  std::fflush(stdout);
  char ignored = 0;
  while (read(STDIN_FILENO, &ignored, 1) > 0) {
  }
  return 0;
}

// Linux: an exclusive flock on the drive's root folder. It is the kernel's,
// so every process on the machine sees it, and it goes with the last
// descriptor of the open folder, however its process ends.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "device/drive_lock.h"

DriveLockResult lockDrive(const std::string& root, DriveLock* lock) {
  lock->handle = -1;
  const int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return DriveLockResult::Unlockable;
  int locked = 0;
  do {
    locked = flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const bool busy = errno == EWOULDBLOCK;
    close(fd);
    return busy ? DriveLockResult::Busy : DriveLockResult::Unlockable;
  }
  lock->handle = fd;
  return DriveLockResult::Taken;
}

void unlockDrive(const DriveLock& lock) {
  // Closing the only descriptor of the open folder releases its lock.
  if (lock.handle >= 0) close(static_cast<int>(lock.handle));
}

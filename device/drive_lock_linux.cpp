// Linux: a socket bound to a name in the abstract namespace, made from the
// device and inode numbers of the reader's root folder. Only one socket can
// hold a name at a time, whoever asks; the name is free again when the
// socket is closed, however its process ends; no file is made or left
// anywhere. The numbers are the same however the folder is named (any path
// to the mount) and are read without asking the drive's filesystem
// anything: for the virtual reader every request to its filesystem is a
// round trip to another process.

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "device/drive_lock.h"

DriveLockResult lockDrive(const std::string& root, DriveLock* lock) {
  lock->handle = -1;
  struct statx folder;
  if (root.empty() || statx(AT_FDCWD, root.c_str(), AT_STATX_DONT_SYNC, STATX_INO, &folder) != 0 ||
      !(folder.stx_mask & STATX_INO))
    return DriveLockResult::Unlockable;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path[0] stays 0: the abstract namespace.
  const int named = std::snprintf(address.sun_path + 1, sizeof address.sun_path - 1, "holvin-reader-%u-%u-%llu",
                                  folder.stx_dev_major, folder.stx_dev_minor,
                                  static_cast<unsigned long long>(folder.stx_ino));
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return DriveLockResult::Unlockable;
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<size_t>(named));
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    const bool busy = errno == EADDRINUSE;
    close(fd);
    return busy ? DriveLockResult::Busy : DriveLockResult::Unlockable;
  }
  lock->handle = fd;
  return DriveLockResult::Taken;
}

void unlockDrive(const DriveLock& lock) {
  if (lock.handle >= 0) close(static_cast<int>(lock.handle));
}

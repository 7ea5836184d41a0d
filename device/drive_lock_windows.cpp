// Windows: a named kernel object per drive, in the global namespace so that
// every session sees it. Whoever creates it holds the drive; it exists as
// long as a handle to it is open, so it goes with its process however that
// ends, and any thread may let it go.

#include <windows.h>

#include "device/drive_lock.h"

DriveLockResult lockDrive(const std::string& root, DriveLock* lock) {
  lock->handle = -1;
  std::string name = "Global\\holvin-reader-";
  for (char c : root) name += (c == ':' || c == '\\' || c == '/') ? '_' : c;
  HANDLE object = CreateMutexA(nullptr, FALSE, name.c_str());
  if (!object) return DriveLockResult::Unlockable;
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(object);
    return DriveLockResult::Busy;
  }
  lock->handle = reinterpret_cast<intptr_t>(object);
  return DriveLockResult::Taken;
}

void unlockDrive(const DriveLock& lock) {
  if (lock.handle != -1) CloseHandle(reinterpret_cast<HANDLE>(lock.handle));
}

// Windows: a named mutex per drive, in the global namespace so that every
// session sees it; the system releases it when its process ends.

#include <windows.h>

#include "device/drive_lock.h"

// A named mutex per drive letter, seen by every session.
DriveLockResult lockDrive(const std::string& root, DriveLock* lock) {
  lock->handle = -1;
  std::string name = "Global\\holvin-reader-";
  for (char c : root) name += (c == ':' || c == '\\' || c == '/') ? '_' : c;
  HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
  if (!mutex) return DriveLockResult::Unlockable;
  const DWORD waited = WaitForSingleObject(mutex, 0);
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    CloseHandle(mutex);
    return waited == WAIT_TIMEOUT ? DriveLockResult::Busy : DriveLockResult::Unlockable;
  }
  lock->handle = reinterpret_cast<intptr_t>(mutex);
  return DriveLockResult::Taken;
}

void unlockDrive(const DriveLock& lock) {
  if (lock.handle == -1) return;
  HANDLE mutex = reinterpret_cast<HANDLE>(lock.handle);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

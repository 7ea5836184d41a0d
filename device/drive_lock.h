#pragma once

// A lock on a drive that other processes see (device/reader_lock.h builds
// on it): a name in the abstract socket namespace on Linux, a named mutex
// per drive on Windows. Kept apart from drive_access.h so that tests which put their own
// operating-system layer in its place keep the platform's lock.

#include <cstdint>
#include <string>

struct DriveLock {
  intptr_t handle = -1;  // -1: nothing to release
};

enum class DriveLockResult { Taken, Busy, Unlockable };

// Takes the lock without waiting. Unlockable: the drive offers no lock
// (nothing to release then).
DriveLockResult lockDrive(const std::string& root, DriveLock* lock);
void unlockDrive(const DriveLock& lock);

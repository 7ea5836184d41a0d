#pragma once

// What the mailbox transport needs from the operating system: the roots of
// the removable drives that may hold the reader, and how a file path is
// formed under a root. The file primitives themselves (readAtOffset,
// writeNewFile) are declared in mailbox_transport.h; each platform file
// (drive_access_linux.cpp, drive_access_windows.cpp) implements all of them.

#include <functional>
#include <string>
#include <vector>

// The value deviceRoot takes before any drive has been tried.
std::string initialDriveRoot();

// Roots of the removable drives present now. findDevice() tries them in
// sorted order, so the lowest root that answers wins.
std::vector<std::string> removableDriveRoots();

// Whether `path` is the root of a drive of its own, as a reader always is:
// a mount point on Linux. A plain folder holding copies of a reader's files
// would answer like a reader whose answers never change. Windows: drive
// letters are roots, nothing is checked.
bool isDriveRoot(const std::string& path);

// Root, the platform's separator, file name.
std::string drivePath(const std::string& root, const char* fileName);

// Replaces removableDriveRoots() as the source of candidate roots for
// findDevice(); an empty function restores the platform's enumeration. Tests
// use it to point the transport at directories holding the three files.
using DriveRootSource = std::function<std::vector<std::string>()>;
void setDriveRootSource(DriveRootSource source);

#pragma once

// Which mounts may be the reader on Linux: mounted removable block devices
// and mounts of the virtual reader, read from /proc/self/mountinfo.

#include <functional>
#include <string>
#include <vector>

// The filesystem type under which the virtual reader mounts itself
// (a FUSE filesystem with the subtype "holvin-sim").
constexpr const char* kVirtualReaderFsType = "fuse.holvin-sim";

struct MountEntry {
  unsigned major = 0;
  unsigned minor = 0;
  std::string mountPoint;  // octal escapes of the table decoded
  std::string fsType;
  std::string source;
};

// Parses the text of a mountinfo table; lines that do not have the expected
// fields are skipped.
std::vector<MountEntry> parseMountInfo(const std::string& text);

// Mount points of the entries that are the virtual reader or a block device
// for which isRemovable(major, minor) holds, sorted and without repeats.
using RemovableTest = std::function<bool(unsigned major, unsigned minor)>;
std::vector<std::string> readerCandidateMounts(const std::vector<MountEntry>& mounts,
                                               const RemovableTest& isRemovable);

// Whether the block device major:minor (or the disk a partition belongs to)
// has its sysfs "removable" flag set or sits on a USB bus.
bool isRemovableBlockDevice(unsigned major, unsigned minor);

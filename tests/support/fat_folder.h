#pragma once

// A FAT filesystem mounted with fusefat for one test: a small image made
// with mkfs.vfat, in a folder of its own below the build tree's test mount
// folder (HOLVIN_TEST_MOUNTS). For tests of what a FAT drive - a USB stick,
// a memory card - refuses while the build machine's folders take it: names
// with ':' and the other characters FAT has no place for.
//
// A shell in a session of its own mounts the image and then waits on a pipe
// whose write end only this object holds: when the test ends, however it
// ends (a crash or a timeout kill included), the shell unmounts the drive
// and fusefat ends with it. What a killed shell leaves is removed by the
// CTest cleanup fixture, which looks below HOLVIN_TEST_MOUNTS only.

#include <string>

namespace test_support {

class FatFolder {
 public:
  FatFolder();
  ~FatFolder();
  FatFolder(const FatFolder&) = delete;
  FatFolder& operator=(const FatFolder&) = delete;

  // Empty once mounted; otherwise why not (fusefat or mkfs.vfat missing,
  // FUSE refused on this machine).
  const std::string& unavailable() const { return why_; }
  // The mounted FAT drive's folder.
  const std::string& path() const { return mountPoint_; }

 private:
  bool mounted() const;

  std::string dir_;
  std::string mountPoint_;
  std::string why_;
  int lifeline_ = -1;  // the write end of the pipe
};

}  // namespace test_support

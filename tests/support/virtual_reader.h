#pragma once

// The virtual reader (holvin-sim) mounted with FUSE for one test.
//
// Each VirtualReader has a folder of its own below the build tree's test
// mount folder (HOLVIN_TEST_MOUNTS), holding the cartridge image, its
// battery file, holvin-sim's output and the drive. holvin-sim runs outside
// the test's process tree and holds the read end of a pipe whose write end
// only this object holds (its --lifeline): when the test ends, however it
// ends (a crash or a timeout kill included), holvin-sim unmounts and ends.
// What a dead holvin-sim leaves is removed by the CTest cleanup fixture,
// which looks below HOLVIN_TEST_MOUNTS only.
//
// While mounted, the device link sees this drive and no other (as a
// ReaderRoots would make it), so readers mounted by anyone else on the
// machine never answer a test.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/reader_roots.h"

namespace test_support {

class VirtualReader {
 public:
  VirtualReader();
  ~VirtualReader();
  VirtualReader(const VirtualReader&) = delete;
  VirtualReader& operator=(const VirtualReader&) = delete;

  // Why holvin-sim cannot be mounted on this machine; empty when it can.
  static std::string unavailable();
  // Whether a failed mount() failed because this machine refuses FUSE
  // mounts (tests skip then).
  static bool refusedHere(const std::string& why);

  // Mounts holvin-sim with the image file `cartridge` and holvin-sim's
  // `options`, and points the device link at this drive only (as the
  // platform's enumeration finds it, so the program's own discovery runs). Returns an
  // empty text on success, otherwise one line saying why not (including
  // what holvin-sim printed).
  std::string mount(const std::string& cartridge, const std::vector<std::string>& options = {});
  // Writes `image` to cart.nes in the reader's folder (and `save`, when not
  // empty, to cart.sav beside it), then mounts it.
  std::string mountImage(const std::vector<uint8_t>& image, const std::vector<std::string>& options = {},
                         const std::vector<uint8_t>& save = {});

  enum class Ending {
    LetGo,       // close the lifeline, as when the test ends
    Terminate,   // SIGTERM to holvin-sim
    Fusermount,  // unmount the drive from outside
  };
  // Ends the mount and waits until holvin-sim has unmounted and ended (its
  // battery RAM is in cart.sav by then). False when it had to be forced.
  bool unmount(Ending how = Ending::LetGo);

  bool mounted() const;
  const std::string& mountPoint() const { return mountPoint_; }
  // A file in the reader's folder (cart.nes, cart.sav, ...).
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  std::string savePath() const { return path("cart.sav"); }
  // What holvin-sim has printed so far.
  std::string output() const;
  pid_t pid() const { return pid_; }

 private:
  void forget();

  std::string dir_;
  std::string mountPoint_;
  pid_t pid_ = 0;
  int lifeline_ = -1;  // the write end of the pipe
};

// Whether a process is running; one that ended but that nobody has reaped
// yet (it is not our child) counts as ended.
bool processRunning(pid_t pid);

}  // namespace test_support

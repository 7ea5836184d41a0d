#pragma once

// Keeps other processes (a second holvin-cli, the window) away from the
// reader while one run talks to it. Their commands would otherwise take
// turns with this run's in CMD.CMD, and each would read answers meant for
// the other: a dump of bytes that are not the cartridge's, reported as a
// success. The lock is named after the reader's root folder itself (not the
// path to it), so it holds however each process names the reader, and it
// goes with its process however that ends. Within one process it nests: the
// command line identifies the cartridge and then dumps it, each taking the
// reader in turn.

#include <string>

class ReaderLock {
 public:
  // Takes the reader at `root` (deviceRoot once findDevice() has found it).
  explicit ReaderLock(const std::string& root);
  ~ReaderLock();
  ReaderLock(const ReaderLock&) = delete;
  ReaderLock& operator=(const ReaderLock&) = delete;

  // False when another process holds the reader. A reader that cannot be
  // locked at all (its folder cannot be looked at, the system offers no
  // lock) counts as held: it is used as before.
  bool held() const { return held_; }

 private:
  std::string root_;
  bool held_ = false;
};

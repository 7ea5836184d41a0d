#pragma once

// A file of a run's own beside the user's file (each pass of a dump in
// passes): made with a unique name from a QTemporaryFile pattern, removed
// when this goes - and removed as well when SIGINT, SIGTERM or SIGHUP ends
// the program meanwhile, which then ends as that signal would have ended it.
// A signal the program was started ignoring stays ignored. The worker's own
// scratch file of its save lives for a few hundred microseconds and is not
// covered.

#include <QString>

class ScratchFile {
 public:
  explicit ScratchFile(const QString& pattern);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // Whether the file was made; if not, errorString() says why.
  bool made() const { return slot_ >= 0; }
  QString fileName() const { return fileName_; }
  QString errorString() const { return errorString_; }

 private:
  QString fileName_;
  QString errorString_;
  int slot_ = -1;
};

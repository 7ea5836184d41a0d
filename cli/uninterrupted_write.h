#pragma once

// A write that a signal should not cut in half (a save going into the
// cartridge's battery RAM, firmware going into the reader): while held,
// the first SIGINT, SIGTERM or SIGHUP does not end the program but is noted
// and answered with `notice` on standard error; a second one ends it at
// once. When released, after the run's last lines, a noted signal ends the
// program as it would have. A signal the program was started ignoring stays
// ignored.

class UninterruptedWrite {
 public:
  // `notice` must outlive this (a string literal).
  explicit UninterruptedWrite(const char* notice);
  ~UninterruptedWrite();
  UninterruptedWrite(const UninterruptedWrite&) = delete;
  UninterruptedWrite& operator=(const UninterruptedWrite&) = delete;
};

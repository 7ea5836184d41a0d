// Script files read whole, their bytes kept by the file's status.
//
// A program that opens a fresh VM for every task loads the same script files
// again and again, and reading one costs an open, a status, two reads and a
// close. The bytes read are kept with the file's status (device, inode,
// size, modification and change times); a later read whose one stat() finds
// the same status takes the kept bytes. Every change of a file's bytes sets
// its change time to the current time, and no call sets it back, so an
// unchanged status means unchanged bytes - provided the file was not
// changed twice within one tick of the file system's clock. A file is
// therefore kept only once its change time lies some seconds in the past;
// a file written just now is read every time.
#pragma once
#include <string>

// The bytes of the file at `path` into `out`; false when it cannot be
// opened or read.
bool read_source_file(const char *path, std::string &out);

// How long ago a file's change time must lie for its bytes to be kept
// (3 s unless set; 0 keeps every file). For tests.
void set_source_settle_seconds(int seconds);

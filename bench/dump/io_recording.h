#pragma once

// The device I/O of one run, call by call, as the mailbox transport made
// it: reads of the reader's files at an offset and whole-file writes of
// CMD.CMD. Kept in a file so that a separate process can replay it.

#include <cstdint>
#include <string>
#include <vector>

struct IoCall {
  bool write = false;
  std::string path;
  uint32_t offset = 0;          // reads
  uint32_t count = 0;
  std::vector<uint8_t> bytes;   // writes: what was written
};

bool saveRecording(const std::string& path, const std::vector<IoCall>& calls);
bool loadRecording(const std::string& path, std::vector<IoCall>* calls);

// Replays the calls with the transport's own file functions (the same
// opening, writing and closing), then saves `image` to `outputPath` as a
// synced, atomic save would: a new file beside it, written, its data
// synced, renamed.
// False when a call delivers less than it did when recorded.
using ReadFunction = int (*)(const char*, void*, uint32_t, uint32_t);
using WriteFunction = int (*)(const char*, const void*, uint32_t);
bool replayRecording(const std::vector<IoCall>& calls, ReadFunction read, WriteFunction write,
                     const std::vector<uint8_t>& image, const std::string& outputPath);

// The raw replay as a process of its own: the recorded device I/O of a
// Dump, then the image saved. The baseline of a whole-process holvin-cli
// dump: nothing but the I/O, process start included.
//
//   holvin-bench-dump-replay RECORDING IMAGE OUTPUT

#include <cstdio>
#include <fstream>
#include <iterator>

#include "bench/dump/io_recording.h"
#include "device/mailbox_transport.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s RECORDING IMAGE OUTPUT\n", argv[0]);
    return 2;
  }
  std::vector<IoCall> calls;
  if (!loadRecording(argv[1], &calls)) {
    std::fprintf(stderr, "cannot load %s\n", argv[1]);
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  const std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return replayRecording(calls, readAtOffset, writeNewFile, image, argv[3]) ? 0 : 1;
}

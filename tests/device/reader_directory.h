#pragma once

// A directory that stands in for the reader's drive: real files written and
// read by the production transport. Only the list of candidate roots that
// findDevice() sees is supplied by the tests.

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "device/drive_access.h"
#include "device/mailbox_transport.h"
#include "tests/support/reader_roots.h"

using test_support::ReaderRoots;

namespace fs = std::filesystem;

// Enough of B-DRIVER.DMP for the discovery probe at 0x8000 to read a byte.
constexpr size_t kAnswerFileSize = 0x8000 + 1024;

inline fs::path makeTempDirectory(const fs::path& parent) {
  std::string pattern = (parent / "holvin-reader-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

inline void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bytes whose value tells their offset apart within any 251-byte run.
inline std::vector<uint8_t> patternBytes(size_t size, unsigned seed = 0) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i + seed) % 251);
  return bytes;
}

class ReaderDirectory {
 public:
  explicit ReaderDirectory(const fs::path& parent = fs::temp_directory_path())
      : root_(makeTempDirectory(parent)) {
    writeFile(answerFile(), std::vector<uint8_t>(kAnswerFileSize, 0));
  }
  ~ReaderDirectory() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  ReaderDirectory(const ReaderDirectory&) = delete;
  ReaderDirectory& operator=(const ReaderDirectory&) = delete;

  const fs::path& root() const { return root_; }
  fs::path commandFile() const { return root_ / "CMD.CMD"; }
  fs::path answerFile() const { return root_ / "B-DRIVER.DMP"; }
  fs::path dumpFile() const { return root_ / "DUMP.ROM"; }

  // Places `bytes` at `offset` of B-DRIVER.DMP, as the reader presents an answer.
  void setAnswer(uint32_t offset, const std::vector<uint8_t>& bytes) const {
    std::vector<uint8_t> file = readFile(answerFile());
    if (file.size() < offset + bytes.size()) file.resize(offset + bytes.size());
    std::copy(bytes.begin(), bytes.end(), file.begin() + offset);
    writeFile(answerFile(), file);
  }

  std::vector<uint8_t> lastCommand() const { return readFile(commandFile()); }

 private:
  fs::path root_;
};

// Counts the completed writes of CMD.CMD in a directory (one per command
// batch), watching the directory through inotify. Opens are watched too:
// inotify merges identical events that follow each other unread, and the
// open between two writes keeps them apart.
class CommandWriteCounter {
 public:
  explicit CommandWriteCounter(const fs::path& directory)
      : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0) inotify_add_watch(fd_, directory.c_str(), IN_OPEN | IN_CLOSE_WRITE);
  }
  ~CommandWriteCounter() {
    if (fd_ >= 0) close(fd_);
  }
  CommandWriteCounter(const CommandWriteCounter&) = delete;
  CommandWriteCounter& operator=(const CommandWriteCounter&) = delete;

  // Writes of CMD.CMD completed since the last call.
  int take() {
    int writes = 0;
    alignas(inotify_event) char events[4096];
    for (;;) {
      const ssize_t got = read(fd_, events, sizeof events);
      if (got <= 0) break;
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        if ((event->mask & IN_CLOSE_WRITE) && event->len > 0 && std::string(event->name) == "CMD.CMD")
          ++writes;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return writes;
  }

 private:
  int fd_;
};

// A command sector as the reader must receive it: marker 0x5A, the listed
// bytes, zeros elsewhere, and the CRC (worked out independently of this
// code) big-endian at the end.
struct SectorBytes {
  std::vector<std::pair<int, uint8_t>> fields;
  uint16_t crc;
};

inline std::vector<uint8_t> expectedSector(const SectorBytes& layout) {
  std::vector<uint8_t> sector(kSectorSize, 0);
  sector[0] = 0x5A;
  for (const auto& [offset, value] : layout.fields) sector[static_cast<size_t>(offset)] = value;
  sector[510] = static_cast<uint8_t>(layout.crc >> 8);
  sector[511] = static_cast<uint8_t>(layout.crc & 0xFF);
  return sector;
}

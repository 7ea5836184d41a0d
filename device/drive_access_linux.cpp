// Linux side of the mailbox transport. Candidate roots come from the mount
// table; reads bypass the page cache with O_DIRECT (falling back to dropping
// the cached pages and reading plainly where a filesystem refuses O_DIRECT);
// writes are synchronous so that a command has reached the reader before
// sendCommand() returns.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "device/drive_access.h"
#include "device/linux_mounts.h"
#include "device/mailbox_transport.h"

namespace {

// Direct I/O needs buffer addresses, file offsets and lengths aligned to the
// device's logical block size; 4096 is a multiple of every size in use.
constexpr size_t kDirectAlignment = 4096;
// Direct writes go out in whole 512-byte blocks, the unit of the batches.
constexpr size_t kDirectWriteUnit = 512;

// An aligned heap area, released on scope exit.
class AlignedArea {
 public:
  explicit AlignedArea(size_t size) {
    if (posix_memalign(&data_, kDirectAlignment, size == 0 ? kDirectAlignment : size) != 0)
      data_ = nullptr;
  }
  ~AlignedArea() { std::free(data_); }
  AlignedArea(const AlignedArea&) = delete;
  AlignedArea& operator=(const AlignedArea&) = delete;
  uint8_t* bytes() const { return static_cast<uint8_t*>(data_); }

 private:
  void* data_ = nullptr;
};

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// Reads from `offset` until `count` bytes, end of file or an error; returns
// the bytes read.
size_t readFully(int fd, uint8_t* into, size_t count, off_t offset, size_t alignment) {
  size_t have = 0;
  while (have < count) {
    const ssize_t got = pread(fd, into + have, count - have, offset + static_cast<off_t>(have));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    have += static_cast<size_t>(got);
    // A short direct read ends at the end of the file; a further read would
    // start at an unaligned offset.
    if (have % alignment != 0) break;
  }
  return have;
}

// Reads the aligned span around the asked bytes and copies them out. Returns
// -1 when the filesystem refuses direct reads, else the bytes delivered.
long readDirect(int fd, void* buffer, uint32_t count, uint32_t offset) {
  const uint64_t start = offset & ~static_cast<uint64_t>(kDirectAlignment - 1);
  const uint64_t end = (static_cast<uint64_t>(offset) + count + kDirectAlignment - 1) &
                       ~static_cast<uint64_t>(kDirectAlignment - 1);
  const size_t span = static_cast<size_t>(end - start);
  AlignedArea area(span);
  if (!area.bytes()) return 0;
  errno = 0;
  const size_t have = readFully(fd, area.bytes(), span, static_cast<off_t>(start), kDirectAlignment);
  if (have == 0 && errno == EINVAL) return -1;
  const size_t lead = static_cast<size_t>(offset - start);
  if (have <= lead) return 0;
  const size_t delivered = std::min<size_t>(have - lead, count);
  std::memcpy(buffer, area.bytes() + lead, delivered);
  return static_cast<long>(delivered);
}

}  // namespace

std::string initialDriveRoot() { return std::string(); }

std::vector<std::string> removableDriveRoots() {
  std::ifstream in("/proc/self/mountinfo");
  const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return readerCandidateMounts(parseMountInfo(table), isRemovableBlockDevice);
}

bool isDriveRoot(const std::string& path) {
  char resolved[PATH_MAX];
  if (!realpath(path.c_str(), resolved)) return false;
  std::ifstream in("/proc/self/mountinfo");
  const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const MountEntry& mount : parseMountInfo(table))
    if (mount.mountPoint == resolved) return true;
  return false;
}

std::string drivePath(const std::string& root, const char* fileName) {
  return root + "/" + fileName;
}

int readAtOffset(const char* path, void* buffer, uint32_t count, uint32_t offset) {
  if (count > static_cast<uint32_t>(INT_MAX)) return 0;
  FileDescriptor fd(open(path, O_RDONLY | O_CLOEXEC | O_DIRECT));
  bool direct = fd.get() >= 0;
  if (!direct && errno == EINVAL) fd.reset(open(path, O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return 0;
  if (count == 0) return 0;
  if (direct) {
    const long got = readDirect(fd.get(), buffer, count, offset);
    if (got >= 0) return static_cast<int>(got);
    // The filesystem took O_DIRECT at open but refuses direct reads.
    fd.reset(open(path, O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return 0;
  }
  // Drop whatever the page cache holds of the file so that the read fetches
  // what the device presents now.
  posix_fadvise(fd.get(), 0, 0, POSIX_FADV_DONTNEED);
  return static_cast<int>(
      readFully(fd.get(), static_cast<uint8_t*>(buffer), count, static_cast<off_t>(offset), 1));
}

int writeNewFile(const char* path, const void* buffer, uint32_t count) {
  if (count > static_cast<uint32_t>(INT_MAX)) return 0;
  const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_SYNC;
  FileDescriptor fd(open(path, flags | O_DIRECT, 0666));
  bool direct = fd.get() >= 0;
  if (!direct && errno == EINVAL) fd.reset(open(path, flags, 0666));
  if (fd.get() < 0) return 0;

  // Direct writes need an aligned source; copy the batch into one.
  AlignedArea area(direct ? count : 0);
  const uint8_t* source = static_cast<const uint8_t*>(buffer);
  if (direct) {
    if (!area.bytes()) return 0;
    if (count > 0) std::memcpy(area.bytes(), buffer, count);
    source = area.bytes();
  }

  size_t done = 0;
  while (done < count) {
    size_t chunk = count - done;
    if (direct) chunk -= chunk % kDirectWriteUnit;
    if (direct && chunk == 0) {
      // The tail that is not a whole block goes out as a plain (still
      // synchronous) write.
      direct = false;
      fcntl(fd.get(), F_SETFL, fcntl(fd.get(), F_GETFL) & ~O_DIRECT);
      continue;
    }
    const ssize_t put = write(fd.get(), source + done, chunk);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && direct && errno == EINVAL) {
      // The filesystem or the device refuses this direct write (another
      // block size); write the rest plainly.
      direct = false;
      fcntl(fd.get(), F_SETFL, fcntl(fd.get(), F_GETFL) & ~O_DIRECT);
      continue;
    }
    if (put <= 0) break;
    done += static_cast<size_t>(put);
  }
  // O_SYNC already waits for each write; fsync also covers the metadata of
  // the new length on filesystems that treat O_SYNC loosely.
  fsync(fd.get());
  return static_cast<int>(done);
}

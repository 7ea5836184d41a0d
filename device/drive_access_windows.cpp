// Windows side of the mailbox transport: removable drives by letter, reads
// without the file cache (FILE_FLAG_NO_BUFFERING), whole-file writes.

#include <windows.h>
#include <malloc.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "device/drive_access.h"
#include "device/mailbox_transport.h"

namespace {

// Unbuffered reads need sector-aligned buffers, offsets and lengths; 4096 is
// a multiple of every sector size in use.
constexpr DWORD kSectorAlignment = 4096;

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

class AlignedArea {
 public:
  explicit AlignedArea(size_t size) : data_(_aligned_malloc(size, kSectorAlignment)) {}
  ~AlignedArea() { _aligned_free(data_); }
  AlignedArea(const AlignedArea&) = delete;
  AlignedArea& operator=(const AlignedArea&) = delete;
  uint8_t* bytes() const { return static_cast<uint8_t*>(data_); }

 private:
  void* data_;
};

}  // namespace

std::string initialDriveRoot() { return "A:"; }

bool isDriveRoot(const std::string&) { return true; }

std::vector<std::string> removableDriveRoots() {
  std::vector<std::string> roots;
  const DWORD present = GetLogicalDrives();
  for (int letter = 0; letter < 26; ++letter) {
    if (!(present & (DWORD{1} << letter))) continue;
    const char root[4] = {static_cast<char>('A' + letter), ':', '\\', '\0'};
    if (GetDriveTypeA(root) == DRIVE_REMOVABLE) roots.push_back(std::string(root, 2));
  }
  return roots;
}

std::string drivePath(const std::string& root, const char* fileName) {
  return root + "\\" + fileName;
}

int readAtOffset(const char* path, void* buffer, uint32_t count, uint32_t offset) {
  if (count > static_cast<uint32_t>(INT_MAX)) return 0;
  Handle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_NO_BUFFERING, nullptr));
  if (!file.valid()) return 0;
  if (count == 0) return 0;

  // Read the aligned span around the asked bytes into an aligned area and
  // copy the asked part out.
  const uint64_t start = offset & ~static_cast<uint64_t>(kSectorAlignment - 1);
  const uint64_t end = (static_cast<uint64_t>(offset) + count + kSectorAlignment - 1) &
                       ~static_cast<uint64_t>(kSectorAlignment - 1);
  const size_t span = static_cast<size_t>(end - start);
  AlignedArea area(span);
  if (!area.bytes()) return 0;

  LONG high = static_cast<LONG>(start >> 32);
  const DWORD low = SetFilePointer(file.get(), static_cast<LONG>(start & 0xFFFFFFFFu), &high,
                                   FILE_BEGIN);
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return 0;

  size_t have = 0;
  while (have < span) {
    DWORD got = 0;
    if (!ReadFile(file.get(), area.bytes() + have, static_cast<DWORD>(span - have), &got, nullptr) ||
        got == 0)
      break;
    have += got;
    if (have % kSectorAlignment != 0) break;  // end of file
  }
  const size_t lead = static_cast<size_t>(offset - start);
  if (have <= lead) return 0;
  const size_t delivered = std::min<size_t>(have - lead, count);
  std::memcpy(buffer, area.bytes() + lead, delivered);
  return static_cast<int>(delivered);
}

int writeNewFile(const char* path, const void* buffer, uint32_t count) {
  if (count > static_cast<uint32_t>(INT_MAX)) return 0;
  Handle file(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                          nullptr));
  if (!file.valid()) return 0;
  DWORD written = 0;
  // A failed write still reports what it managed to write.
  if (count > 0) WriteFile(file.get(), buffer, count, &written, nullptr);
  return static_cast<int>(written);
}

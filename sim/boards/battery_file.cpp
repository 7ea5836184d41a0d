#include "sim/boards/battery_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace sim {

namespace {

std::string systemError() { return std::strerror(errno); }

bool writeAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= size_t(n);
  }
  return true;
}

}  // namespace

std::string batteryFilePath(const std::string& imagePath) {
  const size_t slash = imagePath.find_last_of('/');
  const size_t dot = imagePath.find_last_of('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (hasExtension ? imagePath.substr(0, dot) : imagePath) + ".sav";
}

bool BatteryFile::load(std::vector<uint8_t>& ram, std::string& error) {
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    if (::access(path_.c_str(), F_OK) != 0 && errno == ENOENT) {
      // Nothing saved yet: the file appears once the RAM changes.
      onDisk_ = ram;
      known_ = true;
      return true;
    }
    error = path_ + ": cannot open the battery RAM file: " + systemError();
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = path_ + ": cannot read the battery RAM file";
    return false;
  }
  if (bytes.size() != ram.size()) {
    error = path_ + ": the battery RAM file holds " + std::to_string(bytes.size()) +
            " bytes, the cartridge's battery RAM " + std::to_string(ram.size());
    return false;
  }
  ram = bytes;
  onDisk_ = std::move(bytes);
  known_ = true;
  return true;
}

bool BatteryFile::saveIfChanged(const std::vector<uint8_t>& ram, std::string& error) {
  if (known_ && ram == onDisk_) return true;
  const std::string temporary = path_ + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = temporary + ": cannot create the battery RAM file: " + systemError();
    return false;
  }
  const bool written = writeAll(fd, ram.data(), ram.size()) && ::fsync(fd) == 0;
  const std::string writeError = written ? std::string() : systemError();
  if (::close(fd) != 0 || !written) {
    error = temporary + ": cannot write the battery RAM file: " + (written ? systemError() : writeError);
    ::unlink(temporary.c_str());
    return false;
  }
  if (std::rename(temporary.c_str(), path_.c_str()) != 0) {
    error = path_ + ": cannot replace the battery RAM file: " + systemError();
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself reaches the disk with the directory.
  const size_t slash = path_.find_last_of('/');
  const std::string directory = slash == std::string::npos ? "." : path_.substr(0, slash + 1);
  const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  onDisk_ = ram;
  known_ = true;
  return true;
}

}  // namespace sim

#include "bench/dump/io_recording.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

void put32(std::ofstream& out, uint32_t value) { out.write(reinterpret_cast<const char*>(&value), 4); }
bool get32(std::ifstream& in, uint32_t* value) { return static_cast<bool>(in.read(reinterpret_cast<char*>(value), 4)); }

}  // namespace

bool saveRecording(const std::string& path, const std::vector<IoCall>& calls) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  put32(out, static_cast<uint32_t>(calls.size()));
  for (const IoCall& call : calls) {
    put32(out, call.write ? 1 : 0);
    put32(out, static_cast<uint32_t>(call.path.size()));
    out.write(call.path.data(), static_cast<std::streamsize>(call.path.size()));
    put32(out, call.offset);
    put32(out, call.count);
    if (call.write) out.write(reinterpret_cast<const char*>(call.bytes.data()), call.count);
  }
  return static_cast<bool>(out);
}

bool loadRecording(const std::string& path, std::vector<IoCall>* calls) {
  std::ifstream in(path, std::ios::binary);
  uint32_t size = 0;
  if (!get32(in, &size)) return false;
  calls->assign(size, IoCall());
  for (IoCall& call : *calls) {
    uint32_t write = 0;
    uint32_t length = 0;
    if (!get32(in, &write) || !get32(in, &length)) return false;
    call.write = write != 0;
    call.path.resize(length);
    in.read(&call.path[0], length);
    if (!get32(in, &call.offset) || !get32(in, &call.count)) return false;
    if (call.write) {
      call.bytes.resize(call.count);
      in.read(reinterpret_cast<char*>(call.bytes.data()), call.count);
    }
  }
  return static_cast<bool>(in);
}

bool replayRecording(const std::vector<IoCall>& calls, ReadFunction read, WriteFunction write,
                     const std::vector<uint8_t>& image, const std::string& outputPath) {
  std::vector<uint8_t> buffer;
  for (const IoCall& call : calls) {
    if (call.write) {
      if (write(call.path.c_str(), call.bytes.data(), call.count) != static_cast<int>(call.count)) return false;
    } else {
      if (buffer.size() < call.count) buffer.resize(call.count);
      if (read(call.path.c_str(), buffer.data(), call.count, call.offset) <= 0) return false;
    }
  }
  const std::string scratch = outputPath + ".replay";
  const int fd = open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < image.size()) {
    const ssize_t put = ::write(fd, image.data() + done, image.size() - done);
    if (put <= 0) break;
    done += static_cast<size_t>(put);
  }
  // fdatasync, as the program's own atomic save (QSaveFile) syncs.
  const bool synced = fdatasync(fd) == 0;
  close(fd);
  return done == image.size() && synced && std::rename(scratch.c_str(), outputPath.c_str()) == 0;
}

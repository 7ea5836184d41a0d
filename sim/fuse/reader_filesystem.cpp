#define FUSE_USE_VERSION 31
#include "sim/fuse/reader_filesystem.h"

#include <fuse.h>
#include <fuse_lowlevel.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <memory>
#include <vector>

#include "sim/boards/cartridge.h"
#include "sim/fuse/lifeline.h"

namespace sim {

namespace {

enum FileId : uint64_t { kCommandFile = 0, kAnswerFile = 1, kDumpFile = 2, kNoFile = 3 };
// A handle whose batch the fault plan refuses carries this bit.
constexpr uint64_t kFailingBatch = 0x100;

struct FileEntry {
  const char* path;
  size_t size;
  mode_t mode;
};

const FileEntry kFiles[] = {
    {"/CMD.CMD", kCommandFileBytes, 0644},
    {"/B-DRIVER.DMP", kAnswerFileBytes, 0444},
    {"/DUMP.ROM", kDumpFileBytes, 0444},
};

ReaderDrive& drive() { return *static_cast<ReaderDrive*>(fuse_get_context()->private_data); }

// Counted up by SIGUSR1: each ends one pause of the reader.
volatile sig_atomic_t gResumes = 0;
// The pauses ended so far (the filesystem's loop only).
sig_atomic_t gResumesUsed = 0;

void onResume(int) { gResumes = gResumes + 1; }

// A reader that stopped answering: the request is left waiting until the
// drive is being unmounted (a signal or the lifeline ended the loop), then
// fails. A paused reader's request waits for a SIGUSR1 that no earlier
// pause took (one that came before counts), then goes on. True when the
// request must fail.
bool leftWaiting(ReaderDrive& d) {
  if (d.faults.paused()) {
    d.note("! injected fault: the reader pauses until SIGUSR1");
    fuse_session* session = fuse_get_session(fuse_get_context()->fuse);
    while (gResumes <= gResumesUsed && !fuse_session_exited(session)) usleep(10000);
    if (gResumes <= gResumesUsed) return true;
    ++gResumesUsed;
    d.faults.resume();
    d.note("! the reader answers again");
    return false;
  }
  if (!d.faults.hung()) return false;
  d.note("! injected fault: the reader does not answer");
  fuse_session* session = fuse_get_session(fuse_get_context()->fuse);
  while (!fuse_session_exited(session)) usleep(10000);
  return true;
}

FileId fileOf(const char* path) {
  for (uint64_t id = 0; id < 3; ++id)
    if (std::strcmp(path, kFiles[id].path) == 0) return static_cast<FileId>(id);
  return kNoFile;
}

void* driveInit(fuse_conn_info*, fuse_config* config) {
  // Every read and write must reach the reader: no page cache, no attribute
  // or name caching.
  config->direct_io = 1;
  config->kernel_cache = 0;
  config->attr_timeout = 0;
  config->entry_timeout = 0;
  config->negative_timeout = 0;
  return fuse_get_context()->private_data;
}

int driveGetattr(const char* path, struct stat* st, fuse_file_info*) {
  std::memset(st, 0, sizeof *st);
  st->st_uid = getuid();
  st->st_gid = getgid();
  st->st_mtime = st->st_atime = st->st_ctime = time(nullptr);
  if (std::strcmp(path, "/") == 0) {
    st->st_mode = S_IFDIR | 0755;
    st->st_nlink = 2;
    return 0;
  }
  const FileId id = fileOf(path);
  if (leftWaiting(drive())) return -EIO;
  if (id == kNoFile || drive().faults.vanished()) return -ENOENT;
  st->st_mode = S_IFREG | kFiles[id].mode;
  st->st_nlink = 1;
  st->st_size = static_cast<off_t>(kFiles[id].size);
  st->st_blksize = 512;
  st->st_blocks = static_cast<blkcnt_t>(kFiles[id].size / 512);
  return 0;
}

int driveReaddir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags) {
  if (std::strcmp(path, "/") != 0) return -ENOENT;
  fill(buffer, ".", nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
  fill(buffer, "..", nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
  if (!drive().faults.vanished())
    for (const FileEntry& file : kFiles) fill(buffer, file.path + 1, nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
  return 0;
}

int driveOpen(const char* path, fuse_file_info* info) {
  const FileId id = fileOf(path);
  ReaderDrive& d = drive();
  if (id == kNoFile || d.faults.vanished()) return -ENOENT;
  if (leftWaiting(d)) return -EIO;
  const int access = info->flags & O_ACCMODE;
  info->direct_io = 1;
  info->keep_cache = 0;
  info->fh = id;
  if (access == O_RDONLY) return 0;
  if (id != kCommandFile) return -EACCES;
  const bool fails = d.faults.batchFails();
  if (leftWaiting(d)) return -EIO;
  if (fails) {
    d.note("! injected fault: this CMD.CMD batch fails");
    info->fh |= kFailingBatch;
  }
  d.reader->beginCommandFile();
  return 0;
}

int driveCreate(const char* path, mode_t, fuse_file_info* info) {
  // O_CREAT of an existing file arrives here on some kernels; new names are refused.
  if (fileOf(path) == kNoFile) return -EACCES;
  return driveOpen(path, info);
}

int driveTruncate(const char* path, off_t, fuse_file_info*) {
  const FileId id = fileOf(path);
  if (id == kNoFile || drive().faults.vanished()) return -ENOENT;
  // Truncating CMD.CMD begins a new batch; its size stays fixed.
  return id == kCommandFile ? 0 : -EACCES;
}

int driveRead(const char* path, char* out, size_t size, off_t offset, fuse_file_info* info) {
  ReaderDrive& d = drive();
  const uint64_t id = info ? (info->fh & 0xFF) : fileOf(path);
  if (d.faults.vanished()) return -EIO;
  if (id == kCommandFile) {
    // The reader keeps nothing readable in its command mailbox.
    if (offset < 0 || static_cast<size_t>(offset) >= kCommandFileBytes) return 0;
    const size_t n = std::min(size, kCommandFileBytes - static_cast<size_t>(offset));
    std::memset(out, 0, n);
    return static_cast<int>(n);
  }
  if (id != kAnswerFile && id != kDumpFile) return -ENOENT;
  if (offset < 0) return -EINVAL;
  const FaultInjector::Read kind = d.faults.nextRead();
  if (leftWaiting(d)) return -EIO;
  switch (kind) {
    case FaultInjector::Read::Fail:
      d.note("! injected fault: read of " + std::string(path + 1) + " fails");
      return -EIO;
    case FaultInjector::Read::Short:
      d.note("! injected fault: read of " + std::string(path + 1) + " comes back short");
      size /= 2;
      break;
    case FaultInjector::Read::Whole:
      break;
  }
  if (d.faults.vanished()) {
    d.note("! injected fault: the reader vanished");
    return -EIO;
  }
  uint8_t* bytes = reinterpret_cast<uint8_t*>(out);
  const size_t n = id == kAnswerFile ? d.reader->readAnswerFile(static_cast<uint64_t>(offset), bytes, size)
                                     : d.reader->readDumpFile(static_cast<uint64_t>(offset), bytes, size);
  // Reads go into the log too, so that a whole run can be replayed.
  char line[96];
  std::snprintf(line, sizeof line, "> read %s offset 0x%04llX length %zu", path + 1,
                static_cast<unsigned long long>(offset), n);
  d.note(line);
  return static_cast<int>(n);
}

int driveWrite(const char*, const char* data, size_t size, off_t offset, fuse_file_info* info) {
  ReaderDrive& d = drive();
  if (d.faults.vanished() || leftWaiting(d)) return -EIO;
  if ((info->fh & 0xFF) != kCommandFile) return -EACCES;
  if (info->fh & kFailingBatch) return -EIO;
  if (offset < 0 ||
      !d.reader->writeCommandBytes(static_cast<uint64_t>(offset), reinterpret_cast<const uint8_t*>(data), size)) {
    d.note("! CMD.CMD write at offset " + std::to_string(offset) + " does not continue the batch; refused");
    return -EIO;
  }
  if (d.faults.vanished()) return -EIO;
  return static_cast<int>(size);
}

int driveRelease(const char*, fuse_file_info* info) {
  ReaderDrive& d = drive();
  if ((info->fh & 0xFF) != kCommandFile || (info->flags & O_ACCMODE) == O_RDONLY) return 0;
  d.reader->endCommandFile();
  // The battery RAM goes to the .sav file once a batch is through, so it
  // survives the reader being unplugged.
  std::string error;
  if (d.cartridge && !d.cartridge->flushBatteryRam(error)) {
    std::fprintf(stderr, "holvin-sim: %s\n", error.c_str());
    d.note("! " + error);
  }
  return 0;
}

int driveFsync(const char*, int, fuse_file_info*) { return drive().faults.vanished() ? -EIO : 0; }

int driveStatfs(const char*, struct statvfs* st) {
  std::memset(st, 0, sizeof *st);
  st->f_bsize = 512;
  st->f_frsize = 512;
  st->f_blocks = (kCommandFileBytes + kAnswerFileBytes + kDumpFileBytes) / 512;
  st->f_files = 3;
  st->f_namemax = 255;
  return 0;
}

int driveUtimens(const char* path, const struct timespec*, fuse_file_info*) {
  return fileOf(path) == kNoFile ? -ENOENT : 0;
}

fuse_operations makeOperations() {
  fuse_operations ops{};
  ops.init = driveInit;
  ops.getattr = driveGetattr;
  ops.readdir = driveReaddir;
  ops.open = driveOpen;
  ops.create = driveCreate;
  ops.truncate = driveTruncate;
  ops.read = driveRead;
  ops.write = driveWrite;
  ops.release = driveRelease;
  ops.fsync = driveFsync;
  ops.statfs = driveStatfs;
  ops.utimens = driveUtimens;
  return ops;
}

}  // namespace

void ReaderDrive::note(const std::string& line) {
  if (!log) return;
  std::fputs(line.c_str(), log);
  std::fputc('\n', log);
  std::fflush(log);
}

int serveReaderDrive(ReaderDrive& drive, const std::string& mountPoint, const std::vector<std::string>& fuseOptions,
                     bool debug, int lifeline, const char* program) {
  std::vector<std::string> arguments = {program, "-o", "fsname=holvin-sim,subtype=holvin-sim"};
  for (const std::string& option : fuseOptions) {
    arguments.push_back("-o");
    arguments.push_back(option);
  }
  if (debug) arguments.push_back("-d");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(&argument[0]);
  fuse_args args = FUSE_ARGS_INIT(static_cast<int>(argv.size()), argv.data());

  const fuse_operations ops = makeOperations();
  fuse* filesystem = fuse_new(&args, &ops, sizeof ops, &drive);
  fuse_opt_free_args(&args);
  if (!filesystem) {
    std::fprintf(stderr, "%s: cannot set up the FUSE filesystem (bad -o option?)\n", program);
    return 1;
  }
  struct sigaction resume {};
  resume.sa_handler = onResume;
  sigemptyset(&resume.sa_mask);
  resume.sa_flags = SA_RESTART;
  sigaction(SIGUSR1, &resume, nullptr);
  if (fuse_mount(filesystem, mountPoint.c_str()) != 0) {
    std::fprintf(stderr, "%s: cannot mount at %s (is FUSE available, and is the directory empty and not mounted?)\n",
                 program, mountPoint.c_str());
    fuse_destroy(filesystem);
    return 1;
  }
  fuse_session* session = fuse_get_session(filesystem);
  int status = 1;
  if (fuse_set_signal_handlers(session) == 0) {
    {
      // The lifeline ends the loop with SIGTERM, through the handler just installed.
      std::unique_ptr<Lifeline> watch;
      if (lifeline >= 0) watch = std::make_unique<Lifeline>(lifeline, SIGTERM);
      if (watch && !watch->active()) {
        std::fprintf(stderr, "%s: cannot watch the lifeline\n", program);
      } else {
        // A signal ends the loop with a positive value: that is a clean end.
        status = fuse_loop(filesystem) < 0 ? 1 : 0;
      }
    }
    fuse_remove_signal_handlers(session);
  } else {
    std::fprintf(stderr, "%s: cannot install signal handlers\n", program);
  }
  fuse_unmount(filesystem);
  fuse_destroy(filesystem);
  return status;
}

}  // namespace sim

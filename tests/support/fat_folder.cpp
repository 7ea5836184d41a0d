#include "tests/support/fat_folder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "device/linux_mounts.h"
#include "tests/support/quiet_command.h"

#ifndef HOLVIN_TEST_MOUNTS
#error "the FAT folder fixture needs the folder of the test mounts"
#endif

namespace test_support {

namespace {

// Generous: the machine may be busy building while the tests run.
constexpr auto kEndWait = std::chrono::seconds(30);

// Mounts $1 on $2, says so on its standard output and then waits for its
// standard input (the lifeline) to end before unmounting. A mount that
// fails says why instead.
constexpr const char* kKeeper =
    "out=$(fusefat -o rw+ \"$1\" \"$2\" 2>&1) || { echo \"fusefat: $out\"; exit 1; }\n"
    "echo mounted\n"
    "exec >/dev/null 2>&1\n"
    "while read -r _; do :; done\n"
    "fusermount -u -z \"$2\"\n";

bool onPath(const char* program) {
  const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// mkfs.vfat lives in /usr/sbin, which a user's PATH may leave out.
std::string mkfsVfat() {
  if (onPath("mkfs.vfat")) return "mkfs.vfat";
  for (const char* path : {"/usr/sbin/mkfs.vfat", "/sbin/mkfs.vfat"})
    if (access(path, X_OK) == 0) return path;
  return {};
}

}  // namespace

FatFolder::FatFolder() {
  if (access("/dev/fuse", R_OK | W_OK) != 0) {
    why_ = "/dev/fuse is missing or not accessible";
    return;
  }
  const std::string mkfs = mkfsVfat();
  for (const char* program : {"fusefat", "fusermount"}) {
    if (!onPath(program)) {
      why_ = std::string(program) + " is not installed";
      return;
    }
  }
  if (mkfs.empty()) {
    why_ = "mkfs.vfat is not installed";
    return;
  }
  std::error_code ignored;
  std::filesystem::create_directories(HOLVIN_TEST_MOUNTS, ignored);
  std::string pattern = std::string(HOLVIN_TEST_MOUNTS) + "/fat-XXXXXX";
  if (!mkdtemp(&pattern[0])) {
    why_ = "no folder for the FAT drive";
    return;
  }
  // The mount table names the drive by its resolved path.
  char* real = realpath(pattern.c_str(), nullptr);
  dir_ = real ? real : pattern;
  std::free(real);
  mountPoint_ = dir_ + "/drive";
  const std::string image = dir_ + "/fat.img";
  mkdir(mountPoint_.c_str(), 0755);
  if (runQuietly({mkfs, "-C", image, "2048"}) != 0) {
    why_ = "mkfs.vfat could not make the image";
    return;
  }

  // Everything the children need is made before fork(): after it, the
  // child of a threaded process may only make plain system calls.
  std::vector<std::string> words = {"/bin/sh", "-c", kKeeper, "fat-keeper", image, mountPoint_};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(&word[0]);
  argv.push_back(nullptr);
  int lifeline[2], report[2];
  if (pipe2(lifeline, O_CLOEXEC) != 0) {
    why_ = "cannot make the lifeline pipe";
    return;
  }
  if (pipe2(report, O_CLOEXEC) != 0) {
    close(lifeline[0]);
    close(lifeline[1]);
    why_ = "cannot make the report pipe";
    return;
  }
  // The shell runs as a grandchild in a session of its own, outside the
  // test's process tree, so a runner that kills the tree leaves it to
  // unmount when the lifeline ends.
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    if (fork() == 0) {
      dup2(lifeline[0], 0);
      dup2(report[1], 1);
      dup2(report[1], 2);
      execv(argv[0], argv.data());
      _exit(127);
    }
    _exit(0);
  }
  close(lifeline[0]);
  close(report[1]);
  lifeline_ = lifeline[1];
  if (child > 0) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  // The shell's first line: "mounted", or why not (the end of the pipe
  // when it could not start).
  std::string said;
  char byte = 0;
  ssize_t got = 0;
  while ((got = read(report[0], &byte, 1)) == 1 && byte != '\n') said += byte;
  close(report[0]);
  if (said != "mounted" || !mounted()) why_ = said.empty() ? "the FAT drive was not mounted" : said;
}

FatFolder::~FatFolder() {
  if (lifeline_ >= 0) close(lifeline_);
  const auto deadline = std::chrono::steady_clock::now() + kEndWait;
  while (mounted() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::error_code ignored;
  if (!dir_.empty() && !mounted()) std::filesystem::remove_all(dir_, ignored);
}

bool FatFolder::mounted() const {
  if (mountPoint_.empty()) return false;
  std::ifstream in("/proc/self/mountinfo", std::ios::binary);
  const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const MountEntry& entry : parseMountInfo(table))
    if (entry.mountPoint == mountPoint_ && entry.fsType == "fuse.fusefat") return true;
  return false;
}

}  // namespace test_support

#include "tests/support/virtual_reader.h"

#include <fcntl.h>
#include <signal.h>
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

#include "device/drive_access.h"
#include "device/linux_mounts.h"
#include "tests/support/quiet_command.h"

#ifndef HOLVIN_SIM_EXECUTABLE
#error "the virtual reader fixture needs the path of holvin-sim"
#endif
#ifndef HOLVIN_TEST_MOUNTS
#error "the virtual reader fixture needs the folder of the test mounts"
#endif

namespace test_support {

namespace {

// Generous: the machine may be busy building while the tests run.
constexpr auto kMountWait = std::chrono::seconds(60);
constexpr auto kEndWait = std::chrono::seconds(30);

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

void pause() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

// Unmounts from outside; `lazy` detaches a drive whose process is gone.
void unmountFromOutside(const std::string& mountPoint, bool lazy) {
  if (geteuid() == 0)
    runQuietly(lazy ? std::vector<std::string>{"umount", "-l", mountPoint}
                    : std::vector<std::string>{"umount", mountPoint});
  else
    runQuietly(lazy ? std::vector<std::string>{"fusermount3", "-u", "-z", mountPoint}
                    : std::vector<std::string>{"fusermount3", "-u", mountPoint});
}

}  // namespace

bool processRunning(pid_t pid) {
  if (pid <= 0) return false;
  const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

VirtualReader::VirtualReader() {
  std::error_code ignored;
  std::filesystem::create_directories(HOLVIN_TEST_MOUNTS, ignored);
  std::string pattern = std::string(HOLVIN_TEST_MOUNTS) + "/reader-XXXXXX";
  if (!mkdtemp(&pattern[0])) return;
  // The mount table names the drive by its resolved path.
  char* real = realpath(pattern.c_str(), nullptr);
  dir_ = real ? real : pattern;
  std::free(real);
  mountPoint_ = dir_ + "/drive";
  mkdir(mountPoint_.c_str(), 0755);
}

VirtualReader::~VirtualReader() {
  unmount();
  std::error_code ignored;
  if (!dir_.empty() && !mounted()) std::filesystem::remove_all(dir_, ignored);
}

std::string VirtualReader::unavailable() {
  if (access("/dev/fuse", R_OK | W_OK) != 0) return "/dev/fuse is missing or not accessible";
  if (access(HOLVIN_SIM_EXECUTABLE, X_OK) != 0) return std::string("holvin-sim is not built (") + HOLVIN_SIM_EXECUTABLE + ")";
  if (geteuid() != 0 && std::system("command -v fusermount3 >/dev/null 2>&1") != 0)
    return "fusermount3 is not installed";
  return {};
}

bool VirtualReader::refusedHere(const std::string& why) { return why.find("cannot mount at") != std::string::npos; }

std::string VirtualReader::output() const { return readFile(path("holvin-sim.out")); }

bool VirtualReader::mounted() const {
  if (mountPoint_.empty()) return false;
  for (const MountEntry& entry : parseMountInfo(readFile("/proc/self/mountinfo")))
    if (entry.mountPoint == mountPoint_ && entry.fsType == kVirtualReaderFsType) return true;
  return false;
}

std::string VirtualReader::mountImage(const std::vector<uint8_t>& image, const std::vector<std::string>& options,
                                      const std::vector<uint8_t>& save) {
  if (dir_.empty()) return "no folder for the virtual reader";
  if (!writeFile(path("cart.nes"), image)) return "cannot write the cartridge image";
  if (!save.empty() && !writeFile(savePath(), save)) return "cannot write the battery file";
  return mount(path("cart.nes"), options);
}

std::string VirtualReader::mount(const std::string& cartridge, const std::vector<std::string>& options) {
  if (dir_.empty()) return "no folder for the virtual reader";
  if (pid_ > 0) return "this virtual reader is mounted already";
  const std::string why = unavailable();
  if (!why.empty()) return why;

  // Everything the children need is made before fork(): after it, the
  // child of a threaded process may only make plain system calls.
  std::vector<std::string> words = {HOLVIN_SIM_EXECUTABLE, "--lifeline=0"};
  words.insert(words.end(), options.begin(), options.end());
  words.push_back(cartridge);
  words.push_back(mountPoint_);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(&word[0]);
  argv.push_back(nullptr);

  const int out = open(path("holvin-sim.out").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  int lifeline[2], report[2];
  if (out < 0) return "cannot create holvin-sim's output file";
  if (pipe2(lifeline, O_CLOEXEC) != 0) {
    close(out);
    return "cannot make the lifeline pipe";
  }
  if (pipe2(report, O_CLOEXEC) != 0) {
    close(out);
    close(lifeline[0]);
    close(lifeline[1]);
    return "cannot make a pipe";
  }

  // holvin-sim runs as a grandchild in a session of its own: it is no
  // longer part of the test's process tree, so a test runner that kills the
  // tree on a timeout leaves it to end through its lifeline, unmounting.
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    const pid_t sim = fork();
    if (sim == 0) {
      dup2(lifeline[0], 0);
      dup2(out, 1);
      dup2(out, 2);
      execv(argv[0], argv.data());
      _exit(127);
    }
    ssize_t ignored = write(report[1], &sim, sizeof sim);
    (void)ignored;
    _exit(sim > 0 ? 0 : 1);
  }
  close(out);
  close(lifeline[0]);
  close(report[1]);
  pid_t sim = -1;
  if (child > 0) {
    if (read(report[0], &sim, sizeof sim) != static_cast<ssize_t>(sizeof sim)) sim = -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  close(report[0]);
  lifeline_ = lifeline[1];
  if (sim <= 0) {
    forget();
    return "cannot start holvin-sim";
  }
  pid_ = sim;

  const auto deadline = std::chrono::steady_clock::now() + kMountWait;
  while (!(mounted() && access((mountPoint_ + "/B-DRIVER.DMP").c_str(), R_OK) == 0)) {
    if (!processRunning(pid_)) {
      const std::string said = output();
      forget();
      return "holvin-sim ended before its drive appeared: " + said;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      forget();
      return "the drive did not appear within the wait: " + output();
    }
    pause();
  }

  // The device link sees this drive only, found the way the program finds
  // drives.
  const std::string ours = mountPoint_;
  setDriveRootSource([ours] {
    std::vector<std::string> roots;
    for (const std::string& root : removableDriveRoots())
      if (root == ours) roots.push_back(root);
    return roots;
  });
  return {};
}

bool VirtualReader::unmount(Ending how) {
  if (pid_ <= 0 && lifeline_ < 0) return true;
  setDriveRootSource({});
  switch (how) {
    case Ending::LetGo:
      break;
    case Ending::Terminate:
      kill(pid_, SIGTERM);
      break;
    case Ending::Fusermount:
      unmountFromOutside(mountPoint_, false);
      break;
  }
  if (lifeline_ >= 0) close(lifeline_);
  lifeline_ = -1;
  const auto deadline = std::chrono::steady_clock::now() + kEndWait;
  while ((processRunning(pid_) || mounted()) && std::chrono::steady_clock::now() < deadline) pause();
  const bool clean = !processRunning(pid_) && !mounted();
  if (!clean) forget();
  pid_ = 0;
  return clean;
}

void VirtualReader::forget() {
  if (lifeline_ >= 0) close(lifeline_);
  lifeline_ = -1;
  if (mounted()) unmountFromOutside(mountPoint_, true);
  if (processRunning(pid_)) {
    kill(pid_, SIGKILL);
    for (int i = 0; i < 250 && processRunning(pid_); ++i) pause();
  }
  pid_ = 0;
}

}  // namespace test_support

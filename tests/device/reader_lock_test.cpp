// The lock that keeps a second process's commands out of a run's: seen by
// other processes (reader_lock_probe stands in for another Holvin) whatever
// path they name the reader's folder by, nested within one process, and no
// obstacle where a drive offers no lock.

#include "device/reader_lock.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/device/reader_directory.h"

namespace {

// reader_lock_probe on `folder`: its verdict ("held" or "busy"); while this
// object lives, a probe that got the lock keeps it (its input stays open).
class OtherProcess {
 public:
  explicit OtherProcess(const std::string& folder) {
    int input[2];
    int output[2];
    if (pipe2(input, O_CLOEXEC) != 0) return;
    if (pipe2(output, O_CLOEXEC) != 0) {
      close(input[0]);
      close(input[1]);
      return;
    }
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&files, output[1], STDOUT_FILENO);
    std::string program = READER_LOCK_PROBE;
    std::string path = folder;
    char* argv[] = {program.data(), path.data(), nullptr};
    if (posix_spawn(&pid_, program.c_str(), &files, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
    close(input[0]);
    close(output[1]);
    feed_ = input[1];
    char said[5] = {};
    if (pid_ > 0 && read(output[0], said, 5) == 5) verdict_.assign(said, 4);
    close(output[0]);
  }
  ~OtherProcess() {
    if (feed_ >= 0) close(feed_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  OtherProcess(const OtherProcess&) = delete;
  OtherProcess& operator=(const OtherProcess&) = delete;
  const std::string& verdict() const { return verdict_; }

 private:
  pid_t pid_ = -1;
  int feed_ = -1;
  std::string verdict_;
};

std::string verdictOfAnotherProcess(const std::string& folder) { return OtherProcess(folder).verdict(); }

TEST(ReaderLock, KeepsOtherProcessesOutAndNestsWithinOne) {
  const fs::path drive = makeTempDirectory(fs::temp_directory_path());
  ASSERT_FALSE(drive.empty());
  ASSERT_EQ(verdictOfAnotherProcess(drive.string()), "held");
  {
    const ReaderLock run(drive.string());
    EXPECT_TRUE(run.held());
    EXPECT_EQ(verdictOfAnotherProcess(drive.string()), "busy");
    // Any path to the same folder is the same reader; another folder is not.
    const fs::path link = drive.string() + "-link";
    fs::create_directory_symlink(drive, link);
    EXPECT_EQ(verdictOfAnotherProcess(link.string() + "/"), "busy");
    fs::remove(link);
    EXPECT_EQ(verdictOfAnotherProcess(drive.parent_path().string()), "held");
    {
      // The command line identifies, then dumps: the same process again.
      const ReaderLock inner(drive.string());
      EXPECT_TRUE(inner.held());
    }
    EXPECT_EQ(verdictOfAnotherProcess(drive.string()), "busy") << "the inner end released the outer hold";
  }
  EXPECT_EQ(verdictOfAnotherProcess(drive.string()), "held");

  {
    const OtherProcess other(drive.string());
    ASSERT_EQ(other.verdict(), "held");
    EXPECT_FALSE(ReaderLock(drive.string()).held());
  }
  // Refused once, it is taken when the other process has let go.
  EXPECT_TRUE(ReaderLock(drive.string()).held());
  fs::remove_all(drive);
}

TEST(ReaderLock, ADriveWithoutALockIsUsedAsBefore) {
  EXPECT_TRUE(ReaderLock("/nonexistent/holvin-reader").held());
  EXPECT_TRUE(ReaderLock("").held());
}

}  // namespace

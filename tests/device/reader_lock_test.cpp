// The lock that keeps a second process's commands out of a run's: seen by
// other processes (the flock(1) command stands in for another Holvin),
// nested within one process, and no obstacle where a drive offers no lock.

#include "device/reader_lock.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/device/reader_directory.h"

namespace {

// Whether another process can take the folder's lock at this moment.
bool freeForAnotherProcess(const fs::path& folder) {
  const std::string command = "flock -n -E 75 '" + folder.string() + "' true";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 75)) << command;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Another process holding the folder's lock: flock(1) takes it, says so on
// its output, and keeps it until its input ends (when this object goes, or
// with this process however that ends).
class OtherHolder {
 public:
  explicit OtherHolder(const fs::path& folder) {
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
    std::string path = folder.string();
    char program[] = "flock";
    char script[] = "-c";
    char body[] = "echo held; read ignored";
    char* argv[] = {program, path.data(), script, body, nullptr};
    if (posix_spawnp(&pid_, "flock", &files, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
    close(input[0]);
    close(output[1]);
    feed_ = input[1];
    char said[5] = {};
    // "held\n" once flock has the lock.
    held_ = pid_ > 0 && read(output[0], said, 5) == 5 && std::string(said, 4) == "held";
    close(output[0]);
  }
  ~OtherHolder() {
    if (feed_ >= 0) close(feed_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  OtherHolder(const OtherHolder&) = delete;
  OtherHolder& operator=(const OtherHolder&) = delete;
  bool held() const { return held_; }

 private:
  pid_t pid_ = -1;
  int feed_ = -1;
  bool held_ = false;
};

TEST(ReaderLock, KeepsOtherProcessesOutAndNestsWithinOne) {
  const fs::path drive = makeTempDirectory(fs::temp_directory_path());
  ASSERT_FALSE(drive.empty());
  ASSERT_TRUE(freeForAnotherProcess(drive));
  {
    const ReaderLock run(drive.string());
    EXPECT_TRUE(run.held());
    EXPECT_FALSE(freeForAnotherProcess(drive));
    {
      // The command line identifies, then dumps: the same process again.
      const ReaderLock inner(drive.string());
      EXPECT_TRUE(inner.held());
    }
    EXPECT_FALSE(freeForAnotherProcess(drive)) << "the inner end released the outer hold";
  }
  EXPECT_TRUE(freeForAnotherProcess(drive));

  {
    const OtherHolder other(drive);
    ASSERT_TRUE(other.held());
    const ReaderLock refused(drive.string());
    EXPECT_FALSE(refused.held());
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

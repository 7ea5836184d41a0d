#include "operations/atomic_save.h"

#include <QCoreApplication>
#include <QDir>

#ifdef _WIN32

#include <QFile>
#include <QSaveFile>
#include <cerrno>

// The writes are unbuffered so that a short write (a full disk, a file size
// limit) is seen here; a buffered QSaveFile can report such a write as done
// and still commit the short file.
bool saveAtomically(const QString& path, const uint8_t* bytes, int count, int* systemError) {
  if (systemError) *systemError = 0;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  qint64 done = 0;
  while (done < count) {
    const qint64 written = file.write(reinterpret_cast<const char*>(bytes) + done, count - done);
    if (written <= 0) {
      file.cancelWriting();
      return false;
    }
    done += written;
  }
  return file.commit();
}

QString saveTarget(const QString& path) { return path; }

int saveTrial(const QString& path) {
  QFile file(path);
  if (file.exists()) return file.open(QIODevice::Append) ? 0 : EACCES;
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return file.exists() ? 0 : EINVAL;
  file.remove();
  return 0;
}

#else

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <atomic>
#include <cstdint>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>

// The same steps as QSaveFile takes (a new file beside the target, written,
// its data synced, renamed over the target; an existing target keeps its
// permissions, a symbolic link is saved through, a target that is not
// writable is refused), in a third of the system calls: a small dump's save
// is a noticeable part of its run.
namespace {

// A symbolic link is followed to the file it names (to a depth where a loop
// is assumed), so the link itself stays. `found` tells whether that file
// exists, `status` what it is then (the last lstat of a name that is no link
// is that file's status).
std::string followLinks(std::string path, struct stat* status, bool* found) {
  constexpr int kLinkDepth = 16;
  for (int depth = 0; depth < kLinkDepth; ++depth) {
    *found = lstat(path.c_str(), status) == 0;
    if (!*found || !S_ISLNK(status->st_mode)) return path;
    char target[4096];
    const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
    if (length <= 0) break;
    std::string named(target, static_cast<size_t>(length));
    if (named[0] != '/') {
      const size_t slash = path.rfind('/');
      named = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + named;
    }
    path = named;
  }
  // still a link: what it leads to, if anything
  *found = stat(path.c_str(), status) == 0;
  return path;
}

// A new file beside `target` that no one else has made, opened for
// writing with `mode` (the umask applies); -1 when none can be made. Its
// name is short whatever the target's: a target whose name is as long as
// the folder allows can still be saved.
int createScratch(const std::string& target, mode_t mode, std::string* name) {
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  static std::atomic<uint32_t> sequence{0};
  static const uint32_t process = static_cast<uint32_t>(getpid());
  const auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  const uint32_t seed = static_cast<uint32_t>(now ^ (now >> 32)) ^ (process << 16);
  for (int attempt = 0; attempt < 64; ++attempt) {
    char scratch[24];
    std::snprintf(scratch, sizeof scratch, ".holvin-%08x",
                  static_cast<unsigned>(seed ^ (sequence.fetch_add(1) * 0x9E3779B9u)));
    *name = folder + scratch;
    const int fd = open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Why a save cannot replace the followed `target` (0 when it can): a
// folder, a device, a pipe or a socket, or a file this process may not
// write.
int targetProblem(const std::string& target, const struct stat& existing, bool exists) {
  if (!exists) return 0;
  if (S_ISDIR(existing.st_mode)) return EISDIR;
  if (!S_ISREG(existing.st_mode)) return kNotARegularFile;
  return access(target.c_str(), W_OK) != 0 ? errno : 0;
}

}  // namespace

bool saveAtomically(const QString& path, const uint8_t* bytes, int count, int* systemError) {
  // Every failure gives the error code of its step, taken before anything
  // else can change it.
  const auto failed = [systemError](int error) {
    if (systemError) *systemError = error;
    return false;
  };
  if (systemError) *systemError = 0;
  if (count < 0) return false;
  struct stat existing;
  bool exists = false;
  const std::string target = followLinks(QFile::encodeName(path).toStdString(), &existing, &exists);
  if (const int problem = targetProblem(target, existing, exists)) return failed(problem);
  // Until an existing target's permissions are copied, no one else may read
  // the new content. A filesystem that keeps no such permissions (FAT
  // through FUSE answers ENOSYS) leaves the new file as it was made: the
  // content matters more than its mode, and no one else may read it then.
  std::string scratch;
  const int fd = createScratch(target, exists ? 0600 : 0666, &scratch);
  if (fd < 0) return failed(errno);
  if (exists) fchmod(fd, existing.st_mode & 07777);
  bool ok = true;
  int done = 0;
  while (ok && done < count) {
    const ssize_t written = write(fd, bytes + done, static_cast<size_t>(count - done));
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) ok = failed(errno);
    else if (written == 0) ok = false;
    else done += static_cast<int>(written);
  }
  ok = ok && (fdatasync(fd) == 0 || failed(errno));
  if (close(fd) != 0 && ok) ok = failed(errno);
  ok = ok && (std::rename(scratch.c_str(), target.c_str()) == 0 || failed(errno));
  if (!ok) unlink(scratch.c_str());
  return ok;
}

QString saveTarget(const QString& path) {
  struct stat status;
  bool found = false;
  return QFile::decodeName(followLinks(QFile::encodeName(path).toStdString(), &status, &found).c_str());
}

int saveTrial(const QString& path) {
  struct stat existing;
  bool exists = false;
  const std::string target = followLinks(QFile::encodeName(path).toStdString(), &existing, &exists);
  if (const int problem = targetProblem(target, existing, exists)) return problem;
  std::string made = target;
  const int fd = exists ? createScratch(target, 0600, &made)
                        : open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  // Made meanwhile by someone else: the name is taken, so the folder takes it.
  if (fd < 0) return !exists && errno == EEXIST ? 0 : errno;
  close(fd);
  unlink(made.c_str());
  return 0;
}

#endif

QString saveFailureLine(const QString& path, int systemError) {
  if (systemError == 0) return QString();
  if (systemError == kNotARegularFile)
    return QCoreApplication::translate("FamicomThread", "Cannot save %1: it is a device, a pipe or a socket, not a file.")
        .arg(QDir::toNativeSeparators(path));
  return QCoreApplication::translate("FamicomThread", "Cannot save %1: %2.")
      .arg(QDir::toNativeSeparators(path), qt_error_string(systemError));
}

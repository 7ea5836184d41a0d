// The save every image and battery file goes through: the new content
// whole or the old file untouched, with the old file's permissions.

#include "operations/atomic_save.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>

namespace {

QByteArray contentOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

mode_t modeOf(const QString& path) {
  struct stat info {};
  stat(QFile::encodeName(path).constData(), &info);
  return info.st_mode & 07777;
}

bool save(const QString& path, const QByteArray& bytes, int* systemError = nullptr) {
  return saveAtomically(path, reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size(), systemError);
}

class AtomicSave : public ::testing::Test {
 protected:
  QString file(const QString& name) const { return folder_.filePath(name); }
  // Every name in the folder: a scratch file left behind shows here.
  QStringList names() const { return QDir(folder_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot); }

  QTemporaryDir folder_;
};

TEST_F(AtomicSave, ReplacesTheContentKeepingPermissionsAndLinks) {
  const QByteArray image(40976, '\x5A');
  // A new file: the umask's permissions, as any new file.
  const mode_t mask = umask(022);
  ASSERT_TRUE(save(file("new.nes"), image));
  EXPECT_EQ(contentOf(file("new.nes")), image);
  EXPECT_EQ(modeOf(file("new.nes")), mode_t{0644});
  umask(mask);

  // An existing file: its permissions stay, also those the umask would
  // take away from a new file.
  ASSERT_TRUE(writeFile(file("old.nes"), QByteArray(100, '\x01')));
  for (const mode_t kept : {mode_t{0666}, mode_t{0604}, mode_t{0600}, mode_t{0640}}) {
    SCOPED_TRACE(kept);
    ASSERT_EQ(chmod(QFile::encodeName(file("old.nes")).constData(), kept), 0);
    ASSERT_TRUE(save(file("old.nes"), image));
    EXPECT_EQ(contentOf(file("old.nes")), image);
    EXPECT_EQ(modeOf(file("old.nes")), kept);
  }

  // A link is saved through: it stays a link to the new content.
  ASSERT_TRUE(QFile::link("old.nes", file("link.nes")));
  ASSERT_TRUE(save(file("link.nes"), QByteArray("linked")));
  EXPECT_TRUE(QFileInfo(file("link.nes")).isSymLink());
  EXPECT_EQ(contentOf(file("old.nes")), QByteArray("linked"));

  // A name as long as the folder takes: the scratch file's name is short.
  const QString longest = QString(int(pathconf(QFile::encodeName(folder_.path()).constData(), _PC_NAME_MAX)), 'n');
  ASSERT_TRUE(save(file(longest), image));
  EXPECT_EQ(contentOf(file(longest)), image);
  ASSERT_TRUE(QFile::remove(file(longest)));

  // An empty content is a valid save.
  ASSERT_TRUE(save(file("new.nes"), QByteArray()));
  EXPECT_EQ(QFileInfo(file("new.nes")).size(), 0);
  EXPECT_EQ(names(), (QStringList{"link.nes", "new.nes", "old.nes"}));
}

// Each failure also says why, as the system does.
TEST_F(AtomicSave, AFailedSaveLeavesTheOldFileAndNoScratch) {
  const QByteArray old(64, '\x01');
  ASSERT_TRUE(writeFile(file("game.sav"), old));
  // Missing folder, a folder as the target.
  int error = 0;
  EXPECT_FALSE(save(file("missing/game.sav"), old, &error));
  EXPECT_EQ(error, ENOENT);
  ASSERT_TRUE(QDir(folder_.path()).mkdir("folder"));
  EXPECT_FALSE(save(file("folder"), old, &error));
  EXPECT_EQ(error, EISDIR);

  // A write cut short by the file size limit.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  limited.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const bool cut = save(file("game.sav"), QByteArray(4096, '\x02'), &error);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(cut);
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(saveFailureLine(file("game.sav"), error),
            QString("Cannot save %1: %2.").arg(QDir::toNativeSeparators(file("game.sav")), qt_error_string(EFBIG)));
  EXPECT_EQ(contentOf(file("game.sav")), old);

  // A file the user may not write is refused (root may write any).
  if (geteuid() != 0) {
    ASSERT_EQ(chmod(QFile::encodeName(file("game.sav")).constData(), 0444), 0);
    EXPECT_FALSE(save(file("game.sav"), QByteArray(8, '\x03'), &error));
    EXPECT_EQ(error, EACCES);
    EXPECT_EQ(contentOf(file("game.sav")), old);
  }
  EXPECT_EQ(names(), (QStringList{"folder", "game.sav"}));
}

// A device, a pipe or a socket is not replaced by a plain file (saving to
// /dev/null as root would otherwise put a file where the device was); a
// link to one neither.
TEST_F(AtomicSave, OnlyARegularFileIsReplaced) {
  ASSERT_EQ(mkfifo(QFile::encodeName(file("pipe")).constData(), 0644), 0);
  ASSERT_TRUE(QFile::link("pipe", file("link")));
  for (const char* name : {"pipe", "link"}) {
    SCOPED_TRACE(name);
    int error = 0;
    EXPECT_FALSE(save(file(name), QByteArray(16, '\x04'), &error));
    EXPECT_EQ(error, kNotARegularFile);
    EXPECT_EQ(saveFailureLine(file(name), error),
              QString("Cannot save %1: it is a device, a pipe or a socket, not a file.")
                  .arg(QDir::toNativeSeparators(file(name))));
    struct stat status {};
    ASSERT_EQ(stat(QFile::encodeName(file("pipe")).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
  }
  EXPECT_EQ(names(), (QStringList{"link", "pipe"}));
}

}  // namespace

// The trial before a run says whether its save could be made, and leaves
// every name in the folder as it was: a new name is made and removed again,
// an existing file keeps its content.
TEST_F(AtomicSave, TheTrialLeavesTheFolderAsItWas) {
  ASSERT_TRUE(writeFile(file("old.nes"), QByteArray(100, '\x01')));
  ASSERT_TRUE(QFile::link(file("old.nes"), file("link.nes")));
  ASSERT_TRUE(QFile::link(file("missing/game.nes"), file("nowhere.nes")));
  ASSERT_EQ(mkfifo(QFile::encodeName(file("pipe")).constData(), 0644), 0);
  ASSERT_TRUE(QDir(folder_.path()).mkdir("sub"));
  const QStringList before = names();
  const struct {
    const char* name;
    int error;
  } cases[] = {
      {"new.nes", 0},  {"old.nes", 0},           {"link.nes", 0},         {"nowhere.nes", ENOENT},
      {"sub", EISDIR}, {"pipe", kNotARegularFile}, {"sub/deeper.nes", 0}, {"none/new.nes", ENOENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(saveTrial(file(c.name)), c.error);
    EXPECT_EQ(names(), before);
  }
  EXPECT_EQ(QDir(file("sub")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
  EXPECT_EQ(contentOf(file("old.nes")), QByteArray(100, '\x01'));
  EXPECT_EQ(saveTarget(file("link.nes")), file("old.nes"));
  EXPECT_EQ(saveTarget(file("nowhere.nes")), file("missing/game.nes"));
}

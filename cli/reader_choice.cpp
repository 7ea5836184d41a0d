#include "cli/reader_choice.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "device/drive_access.h"
#include "device/mailbox_transport.h"
#include "device/service_commands.h"

namespace {

void holdTo(std::vector<std::string> roots) {
  setDriveRootSource([roots = std::move(roots)] { return roots; });
}

// --reader PATH, or nothing at all when PATH cannot be a reader.
std::vector<std::string> givenRoots(const QString& readerPath) {
  if (!readerPathProblem(readerPath).isEmpty()) return {};
  return {readerPath.toStdString()};
}

QString modeOf(const uint8_t* record) {
  if (judgeFirmwareVersion(record) != FirmwareAge::NotJudged) return QStringLiteral("normal");
  if (std::memcmp(record, "BOOT0301", 8) == 0) return QStringLiteral("boot loader");
  return QStringLiteral("unknown");
}

}  // namespace

QString readerPathProblem(const QString& readerPath) {
  if (readerPath.isEmpty()) return QString();
  // Asked at the start and again where the reader is aimed at: the mount
  // table is read once.
  static QString lastAsked;
  static bool lastAnswer = false;
  if (readerPath != lastAsked) {
    lastAsked = readerPath;
    lastAnswer = isDriveRoot(readerPath.toStdString());
  }
  if (lastAnswer) return QString();
  if (!QFileInfo::exists(readerPath))
    return QStringLiteral("--reader %1 does not exist: no reader is there.").arg(readerPath);
  return QStringLiteral("--reader %1 is not the root of a drive (a mount point), and a reader is always a drive of "
                        "its own: a folder with copies of a reader's files would answer with what they hold.")
      .arg(readerPath);
}

QString readerSilenceLine(const QString& readerPath) {
  if (readerPath.isEmpty() || !readerPathProblem(readerPath).isEmpty()) return QString();
  const DriveProbe probe = probeDrive(readerPath.toStdString());
  if (probe.delivered > 0) return QString();
  const QString file = QDir::toNativeSeparators(QString::fromLocal8Bit(probe.file.c_str()));
  const QString what = probe.systemError != 0
                           ? QStringLiteral("reading %1 failed (%2)").arg(file, qt_error_string(probe.systemError))
                           : QStringLiteral("%1 gives nothing to read").arg(file);
  return QStringLiteral("--reader %1 does not answer as a reader: %2.").arg(readerPath, what);
}

void aimAtReader(const QString& readerPath) {
  if (!readerPath.isEmpty()) holdTo(givenRoots(readerPath));
}

void keepFoundReader() { holdTo({deviceRoot}); }

bool chooseReader(const QString& readerPath) {
  aimAtReader(readerPath);
  if (!findDevice()) return false;
  keepFoundReader();
  return true;
}

std::vector<ReaderStatus> listReaders(const QString& readerPath) {
  std::vector<std::string> roots = readerPath.isEmpty() ? removableDriveRoots() : givenRoots(readerPath);
  std::sort(roots.begin(), roots.end());
  roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
  std::vector<ReaderStatus> found;
  for (const std::string& root : roots) {
    holdTo({root});
    if (!findDevice()) continue;
    ReaderStatus status;
    status.path = QString::fromStdString(root);
    uint8_t record[kVersionRecordSize + 1] = {};
    if (readFirmwareVersion(record, kVersionRecordSize)) {
      status.version = QString::fromUtf8(reinterpret_cast<const char*>(record),
                                         static_cast<int>(strnlen(reinterpret_cast<const char*>(record), kVersionRecordSize)));
      status.mode = modeOf(record);
    } else {
      status.mode = QStringLiteral("unknown");
    }
    found.push_back(status);
  }
  setDriveRootSource({});
  return found;
}

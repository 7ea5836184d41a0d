#include "cli/reader_choice.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "device/drive_access.h"
#include "device/mailbox_transport.h"
#include "device/service_commands.h"

namespace {

void holdTo(const std::string& root) {
  setDriveRootSource([root] { return std::vector<std::string>{root}; });
}

QString modeOf(const uint8_t* record) {
  if (judgeFirmwareVersion(record) != FirmwareAge::NotJudged) return QStringLiteral("normal");
  if (std::memcmp(record, "BOOT0301", 8) == 0) return QStringLiteral("boot loader");
  return QStringLiteral("unknown");
}

}  // namespace

void aimAtReader(const QString& readerPath) {
  if (!readerPath.isEmpty()) holdTo(readerPath.toStdString());
}

void keepFoundReader() { holdTo(deviceRoot); }

bool chooseReader(const QString& readerPath) {
  aimAtReader(readerPath);
  if (!findDevice()) return false;
  keepFoundReader();
  return true;
}

std::vector<ReaderStatus> listReaders(const QString& readerPath) {
  std::vector<std::string> roots =
      readerPath.isEmpty() ? removableDriveRoots() : std::vector<std::string>{readerPath.toStdString()};
  std::sort(roots.begin(), roots.end());
  roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
  std::vector<ReaderStatus> found;
  for (const std::string& root : roots) {
    holdTo(root);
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

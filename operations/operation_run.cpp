#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <new>

#include "device/bus_commands.h"
#include "device/mailbox_transport.h"
#include "device/service_commands.h"
#include "operations/famicom_thread.h"
#include "operations/ines_header.h"
#include "operations/script_step.h"

namespace {

constexpr int kHeaderSize = 16;
constexpr int kVersionRecordSize = 20;
constexpr int kKeySize = 16;
// The smallest buffer a run works with: anything below is a missing or
// short input file, an unknown operation or a RAM size of 0.
constexpr long long kMinimumDataSize = 8192;
// No cartridge image comes near this; a larger input file is refused
// like an allocation that failed, instead of being read whole.
constexpr long long kMaximumDataSize = 64LL * 1024 * 1024;

// Writes `count` bytes as the new content of `path`: into a temporary file
// beside it, then renamed over it, so a failed save leaves any existing
// file untouched. The writes are unbuffered so that a short write (a full
// disk, a file size limit) is seen here; a buffered QSaveFile can report
// such a write as done and still commit the short file.
bool saveAtomically(const QString& path, const uint8_t* bytes, int count) {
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

// The reader that findDevice() chose, as the user finds it: a mount point
// on Linux, a drive ("E:") on Windows.
QString readerPath() {
  return QDir::toNativeSeparators(QString::fromLocal8Bit(deviceRoot.c_str()));
}

}  // namespace

void FamicomThread::run() {
  cancelRequested = 0;
  cpuDone = 0;
  ppuDone = 0;

  // Every failure: its line (if any), the full bar, one error(0), and the
  // buffer released.
  auto fail = [this](const QString& line) {
    if (!line.isEmpty()) emit log(line);
    emit set_progress(1, 1);
    emit error(0);
    std::vector<uint8_t>().swap(dataBuffer);
  };

  if (!findDevice()) return fail(tr("Can not found Holvin."));
  emit log(tr("Reader in use: ") + readerPath());
  if (initCartridgePort(oldAdapter) == 0) return fail(tr("Initialize device error."));

  uint8_t record[kVersionRecordSize] = {};
  if (!readFirmwareVersion(record, kVersionRecordSize)) return fail(tr("Read device error,Please check device."));
  const char* recordText = reinterpret_cast<const char*>(record);
  emit log(tr("Current version is: ") + QString::fromUtf8(recordText, static_cast<int>(qstrnlen(recordText, kVersionRecordSize))));
  if (judgeFirmwareVersion(record) == FirmwareAge::Older) {
    return fail(tr("Some function not support this version of the firmware."));
  }

  long long wanted = 0;
  switch (operation) {
    case DumpRom:
      if (prgSize >= 0 && chrSize >= 0) wanted = kHeaderSize + static_cast<long long>(prgSize) + chrSize;
      break;
    case FlashRom: {
      const QFileInfo input(filePath);
      wanted = input.exists() ? input.size() : 0;
      uint8_t key[kKeySize] = {};
      if (!readDeviceKey(key, kKeySize)) return fail(tr("Read device error,Please check device."));
      setFlashKey(key);
      break;
    }
    case ReadRam:
      if (ramSize >= 0) wanted = kHeaderSize + static_cast<long long>(ramSize);
      break;
    case WriteRam:
      wanted = ramSize;
      break;
    default:
      wanted = 0;
  }
  if (wanted < kMinimumDataSize || wanted > kMaximumDataSize) {
    dataSize = 0;
    return fail(QString());
  }
  dataSize = static_cast<int>(wanted);
  try {
    dataBuffer.assign(static_cast<size_t>(dataSize), 0);
  } catch (const std::bad_alloc&) {
    return fail(QString());
  }

  if (operation == FlashRom || operation == WriteRam) {
    QFile input(filePath);
    if (!input.open(QIODevice::ReadOnly)) return fail(tr("Opem File error."));
    const qint64 got = input.read(reinterpret_cast<char*>(dataBuffer.data()), dataSize);
    if (got < dataSize) {
      input.close();
      return fail(tr("Load File error."));
    }
    if (operation == WriteRam) dataSize = static_cast<int>(got) + kHeaderSize;
    input.close();
    if (operation == FlashRom) {
      prgSize = inesPrgSize(dataBuffer.data());
      chrSize = inesChrSize(dataBuffer.data());
    }
  }

  const ScriptStep step = scriptStep();
  if (!step) return fail(QStringLiteral("No mapper script host is installed; nothing was done."));
  if (!step(this)) return fail(QString());

  // Only a complete image is saved: a read that delivered fewer bytes than
  // asked, or an entry point that failed half-way, would otherwise leave a
  // zero-filled tail in a file that looks like a good dump.
  if (operation == DumpRom && (cpuDone < prgSize || ppuDone < chrSize)) {
    return fail(tr("Dump incomplete: the cartridge delivered fewer bytes than the sizes ask for. Nothing was saved."));
  }
  if (operation == ReadRam && cpuDone < ramSize) {
    return fail(tr("Read incomplete: the cartridge delivered fewer bytes than the RAM size asks for. Nothing was saved."));
  }

  bool saved = true;
  if (operation == DumpRom) {
    writeInesHeader(dataBuffer.data(), prgSize, chrSize, mapperNumber, mirroring);
    saved = saveAtomically(filePath, dataBuffer.data(), dataSize);
  } else if (operation == ReadRam) {
    // The RAM starts after the 16 bytes the natives skip.
    dataSize -= kHeaderSize;
    saved = saveAtomically(filePath, dataBuffer.data() + kHeaderSize, dataSize);
  }
  if (!saved) return fail(tr("Save file error."));

  emit set_progress(1, 1);
  emit error(1);
  std::vector<uint8_t>().swap(dataBuffer);
}

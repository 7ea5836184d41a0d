#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <new>

#include "device/bus_commands.h"
#include "device/device_fault.h"
#include "device/mailbox_transport.h"
#include "device/reader_lock.h"
#include "device/service_commands.h"
#include "operations/atomic_save.h"
#include "operations/device_fault_line.h"
#include "operations/dump_check.h"
#include "operations/flash_check.h"
#include "operations/famicom_thread.h"
#include "operations/ines_header.h"
#include "operations/ram_passes.h"
#include "operations/script_step.h"
#include "operations/size_choice.h"

namespace {

constexpr int kHeaderSize = 16;
constexpr int kKeySize = 16;
// The smallest buffer a ROM run works with: anything below is a missing or
// short input file or an unknown operation. The RAM operations work with
// the smallest RAM size offered (below it: a RAM size of 0).
constexpr long long kMinimumDataSize = 8192;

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
  progressShown = {};

  // Every failure: the reader named when an exchange with it went wrong,
  // its line (if any), the full bar, one error(0), and the buffer released.
  clearDeviceFault();
  auto fail = [this](const QString& line) {
    const QString cause = deviceFaultLine();
    if (!cause.isEmpty()) emit log(cause);
    if (!line.isEmpty()) emit log(line);
    emit set_progress(1, 1);
    emit error(0);
    std::vector<uint8_t>().swap(dataBuffer);
  };
  // Why a save failed, as far as the system says, before "Save file error.".
  auto emitSaveFailure = [this](int systemError) {
    const QString reason = saveFailureLine(filePath, systemError);
    if (!reason.isEmpty()) emit log(reason);
  };
  auto succeed = [this]() {
    emit set_progress(1, 1);
    emit error(1);
    std::vector<uint8_t>().swap(dataBuffer);
  };

  // The script host makes its engine ready before the reader is spoken to:
  // that work then falls before the first command rather than between the
  // reader's answer and the script's first command. What it made is released
  // when the run ends, after the result has been saved.
  struct Release {
    std::unique_ptr<PreparedScript>& prepared;
    ~Release() { prepared.reset(); }
  } release{preparedScript};
  if (const ScriptPreparation prepare = scriptPreparation()) preparedScript = prepare(this);

  if (!findDevice()) return fail(tr("Can not found Holvin."));
  emit log(tr("Reader in use: ") + readerPath());
  // Held until the run ends, after the save: another process's commands
  // must not come between this run's.
  const ReaderLock readerLock(deviceRoot);
  if (!readerLock.held()) {
    return fail(tr("The reader is busy with another run (the window or holvin-cli): nothing was sent to it. "
                   "Try again when that run has ended."));
  }

  // The version record needs no command, so a reader in its boot loader is
  // recognised before any cartridge command reaches it: the boot loader has
  // no cartridge port and would answer every read with 0xFF.
  uint8_t record[kVersionRecordSize] = {};
  const bool recordRead = readFirmwareVersion(record, kVersionRecordSize);
  const char* recordText = reinterpret_cast<const char*>(record);
  const QString versionLine =
      tr("Current version is: ") + QString::fromUtf8(recordText, static_cast<int>(qstrnlen(recordText, kVersionRecordSize)));
  if (recordRead && isBootLoaderRecord(record)) {
    emit log(versionLine);
    return fail(tr("The reader is in its boot loader, which cannot reach the cartridge. Update the firmware on the "
                   "firmware page to leave it, then try again."));
  }

  if (initCartridgePort(oldAdapter) == 0) return fail(tr("Initialize device error."));
  if (!recordRead) return fail(tr("Read device error,Please check device."));
  emit log(versionLine);
  if (judgeFirmwareVersion(record) == FirmwareAge::Older) {
    return fail(tr(kFirmwareGateLine));
  }

  // An image or a save comes from a file. A device or a pipe holds neither
  // (/dev/zero gives zeros without end), and a Write RAM's kept save would
  // go beside it, into /dev.
  if (operation == FlashRom || operation == WriteRam) {
    const QFileInfo input(filePath);
    if (input.exists() && !input.isFile()) {
      return fail(tr("%1 is a device, a pipe or a socket, not a file. The cartridge was not touched.")
                      .arg(QDir::toNativeSeparators(filePath)));
    }
  }

  long long wanted = 0;
  long long smallest = kMinimumDataSize;
  switch (operation) {
    case DumpRom:
      if (prgSize >= 0 && chrSize >= 0) wanted = kHeaderSize + static_cast<long long>(prgSize) + chrSize;
      if (wanted > 0 && !inesHeaderHolds(prgSize, chrSize)) {
        return fail(tr("%1 KiB of PRG and %2 KiB of CHR is more than an iNES or NES 2.0 header can describe (at most "
                       "%3 KiB of PRG and %4 KiB of CHR). Nothing was read.")
                        .arg(prgSize / 1024)
                        .arg(chrSize / 1024)
                        .arg(kLargestNes2Units * 16)
                        .arg(kLargestNes2Units * 8));
      }
      break;
    case FlashRom: {
      const QFileInfo input(filePath);
      if (!input.exists()) return fail(tr("Opem File error."));
      wanted = input.size();
      if (wanted < kMinimumDataSize) {
        return fail(tr("The file %1 holds %2 bytes, too few for a cartridge image. The cartridge was not touched.")
                        .arg(QDir::toNativeSeparators(filePath))
                        .arg(wanted));
      }
      if (wanted > kMaximumDataSize) {
        return fail(tr("The file %1 holds %2 bytes, more than any cartridge image. The cartridge was not touched.")
                        .arg(QDir::toNativeSeparators(filePath))
                        .arg(wanted));
      }
      uint8_t key[kKeySize] = {};
      if (!readDeviceKey(key, kKeySize)) return fail(tr("Read device error,Please check device."));
      setFlashKey(key);
      break;
    }
    case ReadRam:
      if (ramSize >= 0) wanted = kHeaderSize + static_cast<long long>(ramSize);
      smallest = kHeaderSize + smallestRamSize();
      break;
    case WriteRam:
      wanted = ramSize;
      smallest = smallestRamSize();
      break;
    default:
      wanted = 0;
  }
  if (wanted < smallest || wanted > kMaximumDataSize) {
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
      if (operation == WriteRam && got >= 0) {
        return fail(tr("The file %1 holds %2 bytes, fewer than the %3 bytes of RAM chosen. Nothing was written.")
                        .arg(QDir::toNativeSeparators(filePath))
                        .arg(got)
                        .arg(ramSize));
      }
      return fail(tr("Load File error."));
    }
    if (operation == WriteRam) {
      dataSize = static_cast<int>(got) + kHeaderSize;
      // The rest of a longer file is not written: said, not dropped unseen
      // (a RAM size chosen too small would leave the rest of the cartridge's
      // RAM holding its old save).
      if (!input.isSequential() && input.size() > got) {
        emit log(tr("The file %1 holds %2 bytes, more than the %3 bytes of RAM chosen: only the first %3 are "
                    "written.")
                     .arg(QDir::toNativeSeparators(filePath))
                     .arg(input.size())
                     .arg(ramSize));
      }
    }
    input.close();
    if (operation == FlashRom) {
      // Checked before any bus traffic: an image that is not all there must
      // not cost the cartridge its erase. Without the iNES signature the
      // first 16 bytes are the game's own, not sizes: read as a header they
      // would write a shifted, cut image and read it back "equal".
      if (!inesHasSignature(dataBuffer.data())) {
        return fail(tr("The file does not begin with an iNES header (\"NES\" and 1A), so the sizes of its PRG and "
                       "CHR are not known. The cartridge was not touched."));
      }
      prgSize = inesPrgSize(dataBuffer.data());
      chrSize = inesChrSize(dataBuffer.data());
      if (prgSize == 0) {
        return fail(tr("The file's header counts no PRG, so there is nothing to write. The cartridge was not touched."));
      }
      if (inesHasTrainer(dataBuffer.data())) {
        return fail(tr("The file's header says a 512-byte trainer comes before the PRG; a cartridge has no place "
                       "for it. The cartridge was not touched."));
      }
      if (inesBeyondBytesFourAndFive(dataBuffer.data())) {
        return fail(tr("The file's NES 2.0 header names a mapper above 255, or more than 255 units of PRG or CHR, "
                       "which Flash ROM does not write. The cartridge was not touched."));
      }
      const long long counted = kHeaderSize + static_cast<long long>(prgSize) + chrSize;
      if (counted > dataSize) {
        return fail(tr("The file holds %1 bytes, fewer than its header counts (16 + %2 PRG + %3 CHR = %4 bytes). "
                       "The cartridge was not touched.")
                        .arg(dataSize)
                        .arg(prgSize)
                        .arg(chrSize)
                        .arg(counted));
      }
      if (counted < dataSize) {
        emit log(tr("The file %1 holds %2 bytes after the PRG and CHR its header counts; they are not written.")
                     .arg(QDir::toNativeSeparators(filePath))
                     .arg(dataSize - counted));
      }
    }
  }

  const ScriptStep step = scriptStep();
  if (!step) return fail(QStringLiteral("No mapper script host is installed; nothing was done."));

  if (operation == ReadRam) {
    std::vector<uint8_t> ram;
    QString failure;
    if (!readRamChecked(this, &ram, &failure)) return fail(failure);
    dataSize -= kHeaderSize;
    int saveError = 0;
    if (!saveAtomically(filePath, ram.data(), dataSize, &saveError)) {
      emitSaveFailure(saveError);
      return fail(tr("Save file error."));
    }
    return succeed();
  }
  if (operation == WriteRam) {
    QString failure;
    if (!writeRamProtected(this, &failure)) return fail(failure);
    return succeed();
  }

  if (!step(this)) return fail(QString());

  if (operation == FlashRom) {
    QString failure;
    if (!checkFlashed(this, &failure)) return fail(failure);
    return succeed();
  }

  // Only a complete image is saved: a read that delivered fewer bytes than
  // asked, or an entry point that failed half-way, would otherwise leave a
  // zero-filled tail in a file that looks like a good dump.
  if (operation == DumpRom && (cpuDone < prgSize || ppuDone < chrSize)) {
    return fail(tr("Dump incomplete: fewer bytes were read than the sizes ask for. Nothing was saved."));
  }

  if (operation == DumpRom) {
    const DumpVerdict verdict = checkDump(this);
    int headerMirroring = 0;
    bool battery = false;
    headerFacts(this, verdict, &headerMirroring, &battery);
    writeInesHeader(dataBuffer.data(), prgSize, chrSize, mapperNumber, headerMirroring);
    if (battery) markInesBattery(dataBuffer.data());
    int saveError = 0;
    if (!saveAtomically(filePath, dataBuffer.data(), dataSize, &saveError)) {
      emitSaveFailure(saveError);
      return fail(tr("Save file error."));
    }
  }
  succeed();
}

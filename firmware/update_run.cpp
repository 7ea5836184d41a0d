#include <QDir>
#include <cstring>

#include "device/device_fault.h"
#include "device/mailbox_transport.h"
#include "device/reader_lock.h"
#include "device/service_commands.h"
#include "firmware/firmware_image.h"
#include "firmware/update_thread.h"
#include "scripting/wait_ms.h"

namespace {

constexpr int kRecordSize = 20;
constexpr int kStatusSize = 16;
constexpr int kKeySize = 8;

// The version record of a reader that runs its boot loader: "BOOT" "0301".
bool isBootLoader0301Record(const uint8_t* record) {
  return std::memcmp(record, "BOOT0301", 8) == 0;
}

// The record's text up to its first zero byte (at most the whole record).
QString recordText(const uint8_t* record) {
  const char* text = reinterpret_cast<const char*>(record);
  return QString::fromLatin1(text, int(qstrnlen(text, kRecordSize)));
}

// The boot loader names its hardware in bytes 4..15 of its status record,
// zero-padded. The image may only go into the hardware it was built for.
bool statusNamesImageHardware(const uint8_t* status) {
  uint8_t expected[kHardwareIdentitySize] = {};
  std::memcpy(expected, firmwareHardwareIdentity, strnlen(firmwareHardwareIdentity, kHardwareIdentitySize));
  return std::memcmp(status + 4, expected, kHardwareIdentitySize) == 0;
}

// The reader that findDevice() chose, as the user finds it: a mount point
// on Linux, a drive ("E:") on Windows.
QString readerPath() {
  return QDir::toNativeSeparators(QString::fromLocal8Bit(deviceRoot.c_str()));
}

void xorImage(const uint8_t* key) {
  for (int i = 0; i < kFirmwareImageSize; ++i) firmwareImage[i] ^= key[i % kKeySize];
}

}  // namespace

void UpdateThread::run() {
  const auto finish = [this](bool success, const QString& message) {
    emit log(message);
    emit set_progress(1, 1);
    emit error(success ? 1 : 0);
  };
  const QString readError = tr("Read device error,Please check device.");

  clearDeviceFault();
  if (!findDevice()) return finish(false, tr("Can not found Holvin."));
  emit log(tr("Reader in use: ") + readerPath());
  // Held to the end of the update: no other process may command the reader
  // while its firmware is rewritten.
  const ReaderLock readerLock(deviceRoot);
  if (!readerLock.held()) {
    return finish(false, tr("The reader is busy with another run (the window or holvin-cli): nothing was sent to it. "
                            "Try again when that run has ended."));
  }

  uint8_t version[kRecordSize] = {};
  if (!readFirmwareVersion(version, kRecordSize)) return finish(false, readError);
  emit log(tr("Current version is: ") + recordText(version));

  // Whether this run switched the reader into its boot loader (and so owes
  // it the way back when it stops before writing anything).
  bool enteredBootLoader = false;
  switch (judgeFirmwareVersion(version)) {
    case FirmwareAge::Current:
      return finish(true, tr("Firmware is the latest version,\nDo not need update firmware."));
    case FirmwareAge::Older:
      // The boot loader keeps a copy of the running firmware's record.
      sendUpdateRecord(version, 16);
      if (!enterBootMode()) return finish(false, tr("Device error,Please check device."));
      restartDevice();
      waitMs(1000);
      enteredBootLoader = true;
      break;
    case FirmwareAge::NotJudged:
      // A reader left in its boot loader (an earlier update failed) resumes here.
      if (!isBootLoader0301Record(version)) return finish(false, tr("Unknow firmware."));
      break;
  }

  uint8_t status[kStatusSize] = {};
  if (!readDeviceStatus(status, kStatusSize)) return finish(false, readError);
  // The image is the firmware of one particular hardware; written into any
  // other reader it would leave that reader in its boot loader with foreign
  // code. Nothing is erased unless the boot loader names that hardware.
  if (!statusNamesImageHardware(status)) {
    if (enteredBootLoader) {
      leaveBootMode();
      restartDevice();
      waitMs(1000);
    }
    return finish(false, tr("This firmware image is not for this reader. Nothing was written."));
  }

  uint8_t updateRecord[kRecordSize] = {};
  const bool updateRecordRead = readUpdateRecord(updateRecord, kRecordSize);
  if (!readFirmwareVersion(version, kRecordSize)) return finish(false, readError);
  if (!isBootLoader0301Record(version) || !updateRecordRead ||
      judgeFirmwareVersion(updateRecord) == FirmwareAge::NotJudged) {
    leaveBootMode();
    return finish(false, readError);
  }

  uint8_t key[kKeySize] = {};
  if (!readDeviceKey(key, kKeySize)) return finish(false, readError);
  prepareFirmwareWrite();

  xorImage(key);
  bool success = true;
  emit log(tr("updating..."));
  for (int k = 0; k < kFirmwareBlocks; ++k) {
    const uint32_t address = kFirmwareBase + uint32_t(kFirmwareBlockSize) * k;
    uint16_t checksum = 0;
    if (!readBlockChecksum(address, &checksum) || checksum != blockChecksums[k]) {
      eraseFirmwareBlock(address);
      QThread::msleep(100);  // the reader's flash needs the pause before it is written
      writeFirmwareData(address, firmwareImage + kFirmwareBlockSize * k, kFirmwareBlockSize);
      if (!readBlockChecksum(address, &checksum) || checksum != blockChecksums[k]) success = false;
    }
    emit set_progress(k + 1, kFirmwareBlocks);
  }
  xorImage(key);

  if (!success) return finish(false, tr("Upgrade firmware failed!"));
  // The new firmware runs only once the reader has left its boot loader; a
  // command to leave that did not reach it leaves it there. (The restart's
  // result says nothing: a reader may drop the write as it restarts.)
  const bool left = leaveBootMode();
  restartDevice();
  waitMs(1000);
  if (!left) {
    return finish(false, tr("The firmware is written, but the command to leave the boot loader did not reach the "
                            "reader, which stays in it. Update again to leave it."));
  }
  finish(true, tr("Update firmware successful."));
}

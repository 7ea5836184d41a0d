// The reader's firmware version record and the rule by which it is judged.

#include <cstring>

#include "device/mailbox_transport.h"
#include "device/service_commands.h"

namespace {

// The record sits at this offset of the answer file; no command is needed.
constexpr uint32_t kVersionRecordOffset = 8192;
// Normal firmware presents "NES_PCB02_FW30" and one version character.
constexpr char kVersionPrefix[] = "NES_PCB02_FW30";
constexpr size_t kVersionPrefixLength = sizeof(kVersionPrefix) - 1;
// The lowest version character this program works with.
constexpr char kLowestCurrentVersion = '2';
// The boot loader's record begins so.
constexpr char kBootLoaderPrefix[] = "BOOT";

}  // namespace

bool readFirmwareVersion(uint8_t* buffer, int n) {
  if (n <= 0) return false;
  return readDeviceData(kVersionRecordOffset, buffer, static_cast<uint32_t>(n)) > 0;
}

FirmwareAge judgeFirmwareVersion(const uint8_t* record) {
  if (std::memcmp(record, kVersionPrefix, kVersionPrefixLength) != 0) return FirmwareAge::NotJudged;
  return record[kVersionPrefixLength] < static_cast<uint8_t>(kLowestCurrentVersion)
             ? FirmwareAge::Older
             : FirmwareAge::Current;
}

bool isBootLoaderRecord(const uint8_t* record) {
  return std::memcmp(record, kBootLoaderPrefix, sizeof kBootLoaderPrefix - 1) == 0;
}

#include "sim/reader_controller.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>

#include "sim/command_sector.h"

namespace sim {

namespace {

constexpr uint32_t kFirmwareFlashEnd = kFirmwareFlashBase + kFirmwareImageBytes;
constexpr int kBlockWriteMax = 472;
// Blocks that an interrupted update (the boot-loader start state) left erased.
constexpr int kFirstBlockLeftErased = 24;

std::string hexAddress(uint32_t address) {
  char text[16];
  std::snprintf(text, sizeof text, "$%08X", address);
  return text;
}

std::string printable(const uint8_t* bytes, size_t count) {
  std::string text;
  for (size_t i = 0; i < count && bytes[i] != 0; ++i)
    text.push_back(bytes[i] >= 0x20 && bytes[i] < 0x7F ? static_cast<char>(bytes[i]) : '.');
  return text;
}

ReaderController::Outcome rejected(std::string reason) {
  ReaderController::Outcome outcome;
  outcome.description = std::move(reason);
  return outcome;
}

ReaderController::Outcome done(std::string description) {
  ReaderController::Outcome outcome;
  outcome.executed = true;
  outcome.description = std::move(description);
  return outcome;
}

ReaderController::Outcome answered(std::string description, std::vector<uint8_t> answer) {
  ReaderController::Outcome outcome = done(std::move(description));
  outcome.answers = true;
  outcome.answer = std::move(answer);
  return outcome;
}

}  // namespace

const char* firmwareStartTag(FirmwareStart start) {
  switch (start) {
    case FirmwareStart::Fw300: return kFirmwareTagFw300;
    case FirmwareStart::Fw301: return kFirmwareTagFw301;
    case FirmwareStart::BootLoader: return kFirmwareTagFw301;
    case FirmwareStart::Fw302: break;
  }
  return kFirmwareTagFw302;
}

ReaderController::ReaderController(const ControllerOptions& options)
    : flash_(buildFirmwareContent(firmwareStartTag(options.start))),
      xorKey_(options.firmwareXorKey),
      badChecksumBlock_(options.badChecksumBlock) {
  if (options.fixedSessionKey) {
    sessionKey_ = options.sessionKey;
  } else {
    std::random_device random;
    for (uint8_t& byte : sessionKey_) byte = static_cast<uint8_t>(random() & 0xFF);
  }
  updateRecord_.fill(0xFF);
  if (options.start == FirmwareStart::BootLoader) {
    // As an update from FW301 that stopped half-way leaves the reader: the
    // update record kept, the upper blocks erased, the loader staying put.
    bootLoader_ = true;
    stayInBootLoader_ = true;
    std::fill(flash_.begin() + kFirstBlockLeftErased * kFirmwareBlockBytes, flash_.end(), 0xFF);
    updateRecord_.fill(0);
    std::memcpy(updateRecord_.data(), kFirmwareTagFw301, std::strlen(kFirmwareTagFw301));
  }
}

bool ReaderController::firmwareValid() const { return firmwareContentValid(flash_.data()); }

std::array<uint8_t, 20> ReaderController::versionRecord() const {
  if (!bootLoader_) return firmwareVersionRecord(flash_.data());
  std::array<uint8_t, 20> record{};
  std::memcpy(record.data(), "BOOT0301", 8);
  return record;
}

std::array<uint8_t, 16> ReaderController::statusRecord() const {
  std::array<uint8_t, 16> record{};
  const bool staying = bootLoader_ && (stayInBootLoader_ || !firmwareValid());
  if (staying)
    std::memcpy(record.data(), "BOOT", 4);
  else
    record[0] = '0';
  std::memcpy(record.data() + 4, kHardwareIdentity, std::strlen(kHardwareIdentity));
  return record;
}

ReaderController::Outcome ReaderController::execute(const uint8_t* sector) {
  const uint8_t code = sector[2];
  switch (code) {
    case kDeviceKey:
      if (bootLoader_)
        return answered("DeviceKey -> firmware XOR key (8 bytes)",
                        std::vector<uint8_t>(xorKey_.begin(), xorKey_.end()));
      return answered("DeviceKey -> session key (16 bytes)",
                      std::vector<uint8_t>(sessionKey_.begin(), sessionKey_.end()));
    case kDeviceStatus: {
      const auto status = statusRecord();
      return answered("DeviceStatus -> \"" + printable(status.data(), 4) + "\"",
                      std::vector<uint8_t>(status.begin(), status.end()));
    }
    case kDeviceMode:
      return deviceMode(sector);
    case kUpdateRecordRead:
      if (!bootLoader_) return rejected("UpdateRecordRead: only the boot loader answers it");
      return answered("UpdateRecordRead -> \"" + printable(updateRecord_.data(), 20) + "\"",
                      std::vector<uint8_t>(updateRecord_.begin(), updateRecord_.end()));
    case kUpdateRecordWrite:
      updateRecord_.fill(0);
      std::memcpy(updateRecord_.data(), sector + 3, 16);
      return done("UpdateRecordWrite \"" + printable(updateRecord_.data(), 16) + "\"");
    case kPrepareWrite:
      if (!bootLoader_) return rejected("PrepareWrite: only the boot loader writes firmware");
      writeEnabled_ = true;
      return done("PrepareWrite: firmware flash unlocked");
    case kBlockErase:
    case kBlockChecksum:
    case kBlockWrite:
      return blockCommand(code, sector);
    case kRestart:
      return restart();
    default:
      break;
  }
  char text[64];
  std::snprintf(text, sizeof text, "unknown service command $%02X", code);
  return rejected(text);
}

ReaderController::Outcome ReaderController::deviceMode(const uint8_t* sector) {
  const uint8_t* tag = sector + 3;
  static const uint8_t kLeave[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  if (std::memcmp(tag, "BOOT", 4) == 0) {
    Outcome outcome = done(bootLoader_ ? "DeviceMode BOOT: boot loader stays" : "DeviceMode BOOT: boot loader entered");
    if (!bootLoader_) {
      bootLoader_ = true;
      writeEnabled_ = false;
      outcome.powersSlotOff = true;
    }
    stayInBootLoader_ = true;
    return outcome;
  }
  if (std::memcmp(tag, kLeave, 4) == 0) {
    if (!bootLoader_) return done("DeviceMode leave: normal firmware already runs");
    stayInBootLoader_ = false;
    writeEnabled_ = false;
    return done(firmwareValid() ? "DeviceMode leave: firmware starts at the next restart"
                                : "DeviceMode leave: no valid firmware, boot loader stays");
  }
  char text[80];
  std::snprintf(text, sizeof text, "DeviceMode: unknown mode tag %02X %02X %02X %02X", tag[0], tag[1], tag[2], tag[3]);
  return rejected(text);
}

ReaderController::Outcome ReaderController::blockCommand(uint8_t code, const uint8_t* sector) {
  const uint32_t address = readLe32(sector + 3);
  const char* name = code == kBlockErase ? "BlockErase" : code == kBlockChecksum ? "BlockChecksum" : "BlockWrite";
  const std::string head = std::string(name) + " " + hexAddress(address);
  if (!bootLoader_) return rejected(head + ": only the boot loader touches firmware blocks");
  if (address < kFirmwareFlashBase || address >= kFirmwareFlashEnd)
    return rejected(head + ": outside the firmware area $08004000-$0800FFFF");
  const size_t at = address - kFirmwareFlashBase;

  if (code == kBlockChecksum) {
    if (at + kFirmwareBlockBytes > flash_.size()) return rejected(head + ": block runs past the firmware area");
    uint16_t checksum = firmwareBlockChecksum(flash_.data() + at);
    if (badChecksumBlock_ >= 0 && at == static_cast<size_t>(badChecksumBlock_) * kFirmwareBlockBytes)
      checksum ^= 0x5A5A;  // the defective block never reports its content
    char text[32];
    std::snprintf(text, sizeof text, " -> $%04X", checksum);
    return answered(head + text, {static_cast<uint8_t>(checksum & 0xFF), static_cast<uint8_t>(checksum >> 8)});
  }
  if (!writeEnabled_) return rejected(head + ": firmware flash locked (no PrepareWrite)");
  if (code == kBlockErase) {
    const size_t block = at - at % kFirmwareBlockBytes;
    std::fill(flash_.begin() + block, flash_.begin() + block + kFirmwareBlockBytes, 0xFF);
    return done("BlockErase " + hexAddress(static_cast<uint32_t>(kFirmwareFlashBase + block)));
  }
  const int length = readLe16(sector + 7);
  if (length < 1 || length > kBlockWriteMax)
    return rejected(head + ": length " + std::to_string(length) + " outside 1..472");
  if (at + length > flash_.size()) return rejected(head + ": data runs past the firmware area");
  // Flash programming only clears bits: writing over unerased bytes leaves
  // the AND of old and new.
  for (int i = 0; i < length; ++i) flash_[at + i] &= sector[12 + i];
  return done(head + " length " + std::to_string(length));
}

ReaderController::Outcome ReaderController::restart() {
  Outcome outcome = done("");
  outcome.powersSlotOff = true;
  writeEnabled_ = false;
  if (bootLoader_ && !stayInBootLoader_ && firmwareValid()) {
    bootLoader_ = false;
    outcome.description = "Restart -> normal firmware \"" + printable(versionRecord().data(), 20) + "\"";
  } else if (bootLoader_) {
    stayInBootLoader_ = true;
    outcome.description = "Restart -> boot loader";
  } else {
    outcome.description = "Restart -> normal firmware \"" + printable(versionRecord().data(), 20) + "\"";
  }
  return outcome;
}

}  // namespace sim

#pragma once

// The reader's own microcontroller as the service commands (family 0xF0) see
// it: its firmware flash, the running program (normal firmware or boot
// loader), the keys it hands out and the update record the boot loader
// keeps.
//
// Modes:
// - Normal firmware: the version record comes from the firmware content in
//   flash; the status record begins with '0'; DeviceKey answers the 16-byte
//   session key. DeviceMode "BOOT" hands over to the boot loader at once.
// - Boot loader: version record "BOOT0301"; status "BOOT" followed by the
//   hardware identity; DeviceKey answers the 8-byte firmware XOR key; it
//   answers UpdateRecordRead and, after PrepareWrite, erases, writes and
//   checksums firmware blocks. DeviceMode with four 0xFF bytes clears the
//   "stay in boot loader" flag; if the firmware in flash is valid the status
//   then begins with '0' and the next Restart starts the normal firmware.
//   Restart with the flag still set, or with an invalid firmware, comes back
//   in the boot loader.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/firmware.h"

namespace sim {

enum class FirmwareStart { Fw300, Fw301, Fw302, BootLoader };

struct ControllerOptions {
  FirmwareStart start = FirmwareStart::Fw302;
  // The normal firmware's DeviceKey answer; random per mount unless fixed.
  bool fixedSessionKey = false;
  std::array<uint8_t, 16> sessionKey{};
  FirmwareXorKey firmwareXorKey = defaultFirmwareXorKey();
  // A defective block (0..47) whose reported checksum never matches its
  // content; -1 for none.
  int badChecksumBlock = -1;
  // A CPU address whose write cycles never reach the cartridge (a stuck RAM
  // cell, a bad contact); -1 for none.
  int lostWriteAddress = -1;
  // A CPU address that reads back a different value every time (a dirty
  // contact); -1 for none.
  int noisyReadAddress = -1;
};

// Service command codes.
enum ServiceCode : uint8_t {
  kDeviceKey = 0x04,
  kDeviceStatus = 0x06,
  kDeviceMode = 0x07,
  kUpdateRecordRead = 0x08,
  kUpdateRecordWrite = 0x09,
  kPrepareWrite = 0x0A,
  kBlockErase = 0xE0,
  kBlockChecksum = 0xE2,
  kBlockWrite = 0xE4,
  kRestart = 0xFF,
};

class ReaderController {
 public:
  explicit ReaderController(const ControllerOptions& options);

  struct Outcome {
    bool executed = false;
    bool answers = false;          // `answer` replaces the answer at offset 0
    std::vector<uint8_t> answer;
    bool powersSlotOff = false;    // a mode change or restart drops the cartridge port
    std::string description;       // for the command log (the reason when not executed)
  };
  // Carries out one service sector (family 0xF0, marker and CRC already checked).
  Outcome execute(const uint8_t* sector);

  bool inBootLoader() const { return bootLoader_; }
  std::array<uint8_t, 20> versionRecord() const;
  std::array<uint8_t, 16> statusRecord() const;
  const std::array<uint8_t, 16>& sessionKey() const { return sessionKey_; }
  const std::vector<uint8_t>& firmwareFlash() const { return flash_; }

 private:
  Outcome deviceMode(const uint8_t* sector);
  Outcome blockCommand(uint8_t code, const uint8_t* sector);
  Outcome restart();
  bool firmwareValid() const;

  bool bootLoader_ = false;
  bool stayInBootLoader_ = false;
  bool writeEnabled_ = false;
  std::vector<uint8_t> flash_;
  std::array<uint8_t, 20> updateRecord_{};
  std::array<uint8_t, 16> sessionKey_{};
  FirmwareXorKey xorKey_{};
  int badChecksumBlock_ = -1;
};

// "NES_PCB02_FW302" style text of a start state.
const char* firmwareStartTag(FirmwareStart start);

}  // namespace sim

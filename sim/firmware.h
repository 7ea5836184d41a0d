#pragma once

// The firmware of the reader model that the virtual reader simulates
// ("HOLVIN-VR1"): where it lies in the reader's own flash, how its content is
// laid out, the block checksum that the boot loader reports, and the XOR key
// under which the program stores its firmware image.
//
// Content layout (49152 bytes, block k at device address 0x08004000 + 1024 k):
//   0x0000  4 bytes   magic "HVFW"
//   0x0010  20 bytes  version record, e.g. "NES_PCB02_FW302", zero padded;
//                     the normal firmware reports exactly these bytes at
//                     offset 8192 of B-DRIVER.DMP
//   0x0030  16 bytes  hardware identity "HOLVIN-VR1", zero padded
//   0x0040  ...       code bytes, then 0xFF up to the last 4 bytes
//   0xBFFC  4 bytes   CRC-32 (zlib) of bytes 0x0000..0xBFFB, little-endian
// The boot loader starts a firmware only when magic, identity and CRC-32 are
// right.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

constexpr uint32_t kFirmwareFlashBase = 0x08004000;
constexpr int kFirmwareBlockBytes = 1024;
constexpr int kFirmwareBlockCount = 48;
constexpr int kFirmwareImageBytes = kFirmwareBlockBytes * kFirmwareBlockCount;  // 49152

constexpr size_t kFirmwareVersionOffset = 0x10;
constexpr size_t kFirmwareVersionBytes = 20;
constexpr size_t kFirmwareIdentityOffset = 0x30;
constexpr size_t kFirmwareIdentityBytes = 16;
constexpr size_t kFirmwareCrcOffset = kFirmwareImageBytes - 4;

// The hardware identity of the simulated reader model.
constexpr const char* kHardwareIdentity = "HOLVIN-VR1";

// The version tags of the firmware releases of this model.
constexpr const char* kFirmwareTagFw300 = "NES_PCB02_FW300";
constexpr const char* kFirmwareTagFw301 = "NES_PCB02_FW301";
constexpr const char* kFirmwareTagFw302 = "NES_PCB02_FW302";

// The 8-byte firmware XOR key that the boot loader of every reader of this
// model hands out with DeviceKey (the simulator can be given another one).
using FirmwareXorKey = std::array<uint8_t, 8>;
FirmwareXorKey defaultFirmwareXorKey();

// The boot loader's 16-bit checksum of the 1024 bytes at `block`: the
// CRC-32 of zlib (crc32) over the block, folded to 16 bits as
// (crc >> 16) XOR (crc & 0xFFFF). Answered little-endian by BlockChecksum.
uint16_t firmwareBlockChecksum(const uint8_t* block);

// The plain 49152-byte firmware content of the release `version`
// ("NES_PCB02_FW300", "NES_PCB02_FW301", "NES_PCB02_FW302", or short "FW300",
// "FW301", "FW302"; any tag of up to 19 characters is accepted). The same tag
// always gives the same bytes; the releases share blocks 1..23 and differ in
// block 0 (the header) and from block 24 on.
std::vector<uint8_t> buildFirmwareContent(const std::string& version);

// Whether `content` (kFirmwareImageBytes bytes) is a firmware that the boot
// loader of this model starts: magic, hardware identity and CRC-32 right.
bool firmwareContentValid(const uint8_t* content);

// The 20-byte version record carried in `content`.
std::array<uint8_t, kFirmwareVersionBytes> firmwareVersionRecord(const uint8_t* content);

}  // namespace sim

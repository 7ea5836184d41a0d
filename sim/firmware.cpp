#include "sim/firmware.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace sim {

namespace {

constexpr char kMagic[4] = {'H', 'V', 'F', 'W'};
// Blocks from this one on hold release-specific code.
constexpr int kFirstReleaseBlock = 24;

uint32_t crc32Of(const uint8_t* bytes, size_t size) {
  return static_cast<uint32_t>(crc32(0L, bytes, static_cast<uInt>(size)));
}

uint32_t tagSeed(const std::string& tag) {
  return crc32Of(reinterpret_cast<const uint8_t*>(tag.data()), tag.size());
}

// A small xorshift generator: the code bytes only need to look like code and
// to differ between blocks and releases.
class CodeBytes {
 public:
  explicit CodeBytes(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  uint8_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<uint8_t>(state_ >> 24);
  }

 private:
  uint32_t state_;
};

}  // namespace

FirmwareXorKey defaultFirmwareXorKey() { return {0x48, 0x56, 0x52, 0x31, 0x9C, 0x2E, 0x71, 0xD4}; }

uint16_t firmwareBlockChecksum(const uint8_t* block) {
  const uint32_t crc = crc32Of(block, kFirmwareBlockBytes);
  return static_cast<uint16_t>((crc >> 16) ^ (crc & 0xFFFF));
}

std::vector<uint8_t> buildFirmwareContent(const std::string& version) {
  // "FW302" stands for the full tag "NES_PCB02_FW302".
  const std::string versionTag =
      version.size() == 5 && version.compare(0, 2, "FW") == 0 ? "NES_PCB02_" + version : version;
  std::vector<uint8_t> content(kFirmwareImageBytes, 0xFF);
  std::fill(content.begin(), content.begin() + 0x40, 0x00);
  std::memcpy(content.data(), kMagic, sizeof kMagic);
  const size_t tagBytes = std::min(versionTag.size(), kFirmwareVersionBytes - 1);
  std::memcpy(content.data() + kFirmwareVersionOffset, versionTag.data(), tagBytes);
  std::memcpy(content.data() + kFirmwareIdentityOffset, kHardwareIdentity, std::strlen(kHardwareIdentity));

  // Code fills the image up to a release-dependent length; later releases grow.
  const uint32_t release = tagSeed(versionTag);
  const size_t codeEnd = 40 * 1024 + (release % 16) * 256;
  for (int block = 0; block < kFirmwareBlockCount; ++block) {
    const size_t begin = std::max<size_t>(block * kFirmwareBlockBytes, 0x40);
    const size_t end = std::min<size_t>((block + 1) * kFirmwareBlockBytes, codeEnd);
    CodeBytes code(static_cast<uint32_t>(block + 1) * 0x9E3779B1u ^ (block >= kFirstReleaseBlock ? release : 0));
    for (size_t at = begin; at < end; ++at) content[at] = code.next();
  }

  const uint32_t crc = crc32Of(content.data(), kFirmwareCrcOffset);
  for (int i = 0; i < 4; ++i) content[kFirmwareCrcOffset + i] = static_cast<uint8_t>((crc >> (8 * i)) & 0xFF);
  return content;
}

bool firmwareContentValid(const uint8_t* content) {
  if (std::memcmp(content, kMagic, sizeof kMagic) != 0) return false;
  char identity[kFirmwareIdentityBytes + 1] = {};
  std::memcpy(identity, content + kFirmwareIdentityOffset, kFirmwareIdentityBytes);
  if (std::strcmp(identity, kHardwareIdentity) != 0) return false;
  uint32_t stored = 0;
  for (int i = 0; i < 4; ++i) stored |= static_cast<uint32_t>(content[kFirmwareCrcOffset + i]) << (8 * i);
  return stored == crc32Of(content, kFirmwareCrcOffset);
}

std::array<uint8_t, kFirmwareVersionBytes> firmwareVersionRecord(const uint8_t* content) {
  std::array<uint8_t, kFirmwareVersionBytes> record{};
  std::memcpy(record.data(), content + kFirmwareVersionOffset, kFirmwareVersionBytes);
  return record;
}

}  // namespace sim

// The firmware content of the simulated reader model and its block checksum.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sim/firmware.h"

namespace {

std::string textAt(const std::vector<uint8_t>& content, size_t offset, size_t size) {
  std::string text(reinterpret_cast<const char*>(content.data() + offset), size);
  return text.substr(0, text.find('\0'));
}

TEST(FirmwareContent, EachReleaseCarriesItsVersionAndTheHardwareIdentity) {
  for (const char* tag : {sim::kFirmwareTagFw300, sim::kFirmwareTagFw301, sim::kFirmwareTagFw302}) {
    SCOPED_TRACE(tag);
    const std::vector<uint8_t> content = sim::buildFirmwareContent(tag);
    ASSERT_EQ(content.size(), static_cast<size_t>(sim::kFirmwareImageBytes));
    EXPECT_EQ(textAt(content, sim::kFirmwareVersionOffset, 20), tag);
    EXPECT_EQ(textAt(content, sim::kFirmwareIdentityOffset, 16), "HOLVIN-VR1");
    const auto record = sim::firmwareVersionRecord(content.data());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data())), tag);
    EXPECT_TRUE(sim::firmwareContentValid(content.data()));
    EXPECT_EQ(sim::buildFirmwareContent(tag), content);  // the same bytes every time
    EXPECT_EQ(sim::buildFirmwareContent(std::string(tag).substr(10)), content);  // "FW30x"
  }
}

TEST(FirmwareContent, ReleasesShareTheirLowerCodeBlocksOnly) {
  const std::vector<uint8_t> a = sim::buildFirmwareContent(sim::kFirmwareTagFw301);
  const std::vector<uint8_t> b = sim::buildFirmwareContent(sim::kFirmwareTagFw302);
  auto block = [](const std::vector<uint8_t>& c, int k) {
    return std::vector<uint8_t>(c.begin() + 1024 * k, c.begin() + 1024 * (k + 1));
  };
  EXPECT_NE(block(a, 0), block(b, 0));
  for (int k = 1; k < 24; ++k) EXPECT_EQ(block(a, k), block(b, k)) << "block " << k;
  for (int k : {24, 30, 47}) EXPECT_NE(block(a, k), block(b, k)) << "block " << k;
}

TEST(FirmwareContent, LoaderRefusesDamagedOrForeignContent) {
  struct Case {
    const char* what;
    size_t offset;
    uint8_t value;
  };
  const Case cases[] = {
      {"magic", 0, 'X'},
      {"identity", sim::kFirmwareIdentityOffset + 7, '2'},
      {"a code byte", 20000, 0x00},
      {"an erased tail byte", sim::kFirmwareImageBytes - 100, 0x7F},
      {"the stored CRC", sim::kFirmwareCrcOffset, 0x00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> content = sim::buildFirmwareContent(sim::kFirmwareTagFw302);
    if (content[c.offset] == c.value) content[c.offset] ^= 0xFF;
    else content[c.offset] = c.value;
    EXPECT_FALSE(sim::firmwareContentValid(content.data()));
  }
}

TEST(FirmwareBlockChecksum, SeesSingleBitsAndSwappedBytes) {
  const std::vector<uint8_t> content = sim::buildFirmwareContent(sim::kFirmwareTagFw302);
  std::vector<uint8_t> block(content.begin() + 1024, content.begin() + 2048);
  const uint16_t original = sim::firmwareBlockChecksum(block.data());
  for (size_t at : {size_t{0}, size_t{511}, size_t{1023}}) {
    std::vector<uint8_t> flipped = block;
    flipped[at] ^= 0x01;
    EXPECT_NE(sim::firmwareBlockChecksum(flipped.data()), original) << "bit flip at " << at;
  }
  std::vector<uint8_t> swapped = block;
  ASSERT_NE(swapped[10], swapped[11]);
  std::swap(swapped[10], swapped[11]);
  EXPECT_NE(sim::firmwareBlockChecksum(swapped.data()), original);
  // An erased block has a checksum like any other; it differs from the code's.
  const std::vector<uint8_t> erased(1024, 0xFF);
  EXPECT_NE(sim::firmwareBlockChecksum(erased.data()), original);
}

TEST(FirmwareXorKey, IsFixedForTheModel) {
  const sim::FirmwareXorKey key = sim::defaultFirmwareXorKey();
  EXPECT_EQ(key, sim::defaultFirmwareXorKey());
  EXPECT_NE(key, sim::FirmwareXorKey{});
}

}  // namespace

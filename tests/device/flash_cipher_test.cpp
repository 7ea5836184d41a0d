#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "device/bus_commands.h"

namespace {

using Block = std::array<uint8_t, 8>;

struct CipherVector {
  const char* name;
  Block key;
  Block plain;   // as the bytes of a sector: each half least significant byte first
  Block cipher;
};

// The published Blowfish variable-key vectors, each 32-bit half written
// least significant byte first.
const CipherVector kVectors[] = {
    {"ZeroKeyZeroBlock", {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
     {0x45, 0x97, 0xF9, 0x4E, 0x78, 0xDD, 0x98, 0x61}},
    {"AllOnes", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
     {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
     {0xD5, 0x6F, 0x86, 0x51, 0x8A, 0xCB, 0x5E, 0xB8}},
    {"Key30", {0x30, 0, 0, 0, 0, 0, 0, 0}, {0x00, 0x00, 0x00, 0x10, 0x01, 0x00, 0x00, 0x00},
     {0x9A, 0x6F, 0x85, 0x7D, 0xF2, 0x63, 0x30, 0x61}},
    {"Elevens", {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11},
     {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11},
     {0x87, 0xDD, 0x66, 0x24, 0x9D, 0x3C, 0x96, 0x8B}},
    {"AscendingKey", {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF},
     {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11},
     {0x80, 0xC3, 0xF9, 0x61, 0x96, 0xB0, 0x81, 0x22}},
    {"DescendingKey", {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10},
     {0x67, 0x45, 0x23, 0x01, 0xEF, 0xCD, 0xAB, 0x89},
     {0x0F, 0xAB, 0xCE, 0x0A, 0x8D, 0xA2, 0xA0, 0xC6}},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const CipherVector& v, std::ostream* out) { *out << v.name; }

class FlashCipherVectors : public ::testing::TestWithParam<CipherVector> {};

TEST_P(FlashCipherVectors, EnciphersWithLittleEndianHalves) {
  const CipherVector& v = GetParam();
  setFlashKey(v.key.data());
  Block block = v.plain;
  encipherFlashBlocks(block.data(), 8);
  EXPECT_EQ(block, v.cipher);
}

INSTANTIATE_TEST_SUITE_P(PublishedSet, FlashCipherVectors, ::testing::ValuesIn(kVectors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlashCipher, RekeyingReplacesTheKey) {
  setFlashKey(kVectors[4].key.data());
  setFlashKey(kVectors[0].key.data());
  Block block = kVectors[0].plain;
  encipherFlashBlocks(block.data(), 8);
  EXPECT_EQ(block, kVectors[0].cipher);
}

TEST(FlashCipher, BlocksAreEncipheredIndependentlyAndOnlyWithinLength) {
  setFlashKey(kVectors[3].key.data());
  std::vector<uint8_t> bytes(24, 0xA5);
  std::copy(kVectors[3].plain.begin(), kVectors[3].plain.end(), bytes.begin());
  std::copy(kVectors[3].plain.begin(), kVectors[3].plain.end(), bytes.begin() + 8);
  encipherFlashBlocks(bytes.data(), 16);
  EXPECT_TRUE(std::equal(kVectors[3].cipher.begin(), kVectors[3].cipher.end(), bytes.begin()));
  EXPECT_TRUE(std::equal(kVectors[3].cipher.begin(), kVectors[3].cipher.end(), bytes.begin() + 8));
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 16, bytes.end()), std::vector<uint8_t>(8, 0xA5));
}

}  // namespace

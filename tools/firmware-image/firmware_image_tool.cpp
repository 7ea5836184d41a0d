// Makes the firmware image that the updater carries and its checksum table,
// from the virtual reader's firmware release FW302:
//
//   firmware-image IMAGE TABLE
//
// IMAGE receives the 49,152 firmware bytes in their stored form: XORed with
// the reader model's default firmware key (byte i with key byte i mod 8), so
// that the updater's XOR with the key the boot loader hands out gives back
// the plain firmware. TABLE receives the hardware identity the firmware is
// built for and the boot loader's checksum of each of the 48 plain blocks.
// The same sources always give the same two files.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "firmware/firmware_image.h"
#include "sim/firmware.h"

namespace {

bool writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (out.fail()) {
    std::fprintf(stderr, "firmware-image: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: firmware-image IMAGE TABLE\n");
    return 2;
  }
  // The boot loader names its hardware in the 12 bytes after "BOOT" of its
  // status record.
  if (std::strlen(sim::kHardwareIdentity) > size_t(kHardwareIdentitySize)) {
    std::fprintf(stderr, "firmware-image: hardware identity \"%s\" is longer than %d characters\n",
                 sim::kHardwareIdentity, kHardwareIdentitySize);
    return 1;
  }

  const std::vector<uint8_t> plain = sim::buildFirmwareContent(sim::kFirmwareTagFw302);
  static_assert(sim::kFirmwareImageBytes == kFirmwareImageSize,
                "the updater's image and the reader's firmware differ in size");
  const sim::FirmwareXorKey key = sim::defaultFirmwareXorKey();
  std::string image(plain.size(), '\0');
  for (size_t i = 0; i < plain.size(); ++i) image[i] = static_cast<char>(plain[i] ^ key[i % key.size()]);

  std::string table = std::string("# ") + sim::kFirmwareTagFw302 + " of the virtual reader, made by tools/firmware-image.\n" +
                      "# The hardware the image is for, then the boot loader's checksum of each written block.\n" +
                      "hardware " + sim::kHardwareIdentity + "\n";
  for (int k = 0; k < sim::kFirmwareBlockCount; ++k) {
    char line[32];
    std::snprintf(line, sizeof line, "block %d %04X\n", k,
                  sim::firmwareBlockChecksum(plain.data() + static_cast<size_t>(k) * sim::kFirmwareBlockBytes));
    table += line;
  }

  return writeFile(argv[1], image) && writeFile(argv[2], table) ? 0 : 1;
}

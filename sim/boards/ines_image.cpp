#include "sim/boards/ines_image.h"

#include <fstream>
#include <iterator>

namespace sim {

namespace {

constexpr size_t kHeaderSize = 16;
constexpr size_t kTrainerSize = 512;
constexpr size_t kPrgUnit = 16384;
constexpr size_t kChrUnit = 8192;

}  // namespace

bool parseInesImage(const std::vector<uint8_t>& bytes, InesImage& image, std::string& error) {
  if (bytes.size() < kHeaderSize || bytes[0] != 'N' || bytes[1] != 'E' || bytes[2] != 'S' ||
      bytes[3] != 0x1A) {
    error = "not an iNES image: the file does not begin with \"NES\" and 0x1A";
    return false;
  }
  const uint8_t flags6 = bytes[6];
  const uint8_t flags7 = bytes[7];
  const bool nes2 = (flags7 & 0x0C) == 0x08;

  size_t prgUnits = bytes[4];
  size_t chrUnits = bytes[5];
  unsigned mapper = (flags6 >> 4) | (flags7 & 0xF0);
  unsigned submapper = 0;
  if (nes2) {
    mapper |= unsigned(bytes[8] & 0x0F) << 8;
    submapper = bytes[8] >> 4;
    if ((bytes[9] & 0x0F) == 0x0F || (bytes[9] & 0xF0) == 0xF0) {
      error = "unsupported iNES image: NES 2.0 exponent-multiplier ROM sizes";
      return false;
    }
    prgUnits |= size_t(bytes[9] & 0x0F) << 8;
    chrUnits |= size_t(bytes[9] & 0xF0) << 4;
  } else if (bytes[12] || bytes[13] || bytes[14] || bytes[15]) {
    // An old header with text in its padding ("DiskDude!"): byte 7 is not
    // a mapper byte.
    mapper &= 0x0F;
  }
  if (prgUnits == 0) {
    error = "malformed iNES image: the header declares no PRG ROM";
    return false;
  }

  const bool hasTrainer = flags6 & 0x04;
  const size_t prgSize = prgUnits * kPrgUnit;
  const size_t chrSize = chrUnits * kChrUnit;
  const size_t needed = kHeaderSize + (hasTrainer ? kTrainerSize : 0) + prgSize + chrSize;
  if (bytes.size() < needed) {
    error = "malformed iNES image: the header declares " + std::to_string(prgSize) +
            " bytes of PRG ROM and " + std::to_string(chrSize) + " bytes of CHR ROM" +
            (hasTrainer ? " after a trainer" : "") + ", but the file holds only " +
            std::to_string(bytes.size() - kHeaderSize) + " bytes after the header";
    return false;
  }

  InesImage parsed;
  parsed.mapper = mapper;
  parsed.submapper = submapper;
  parsed.battery = flags6 & 0x02;
  parsed.nes2 = nes2;
  if (nes2 && (bytes[10] >> 4)) parsed.batteryRamSize = size_t(64) << (bytes[10] >> 4);
  if (flags6 & 0x08)
    parsed.mirroring = Mirroring::FourScreen;
  else
    parsed.mirroring = (flags6 & 0x01) ? Mirroring::Vertical : Mirroring::Horizontal;
  auto at = bytes.begin() + kHeaderSize;
  if (hasTrainer) {
    parsed.trainer.assign(at, at + kTrainerSize);
    at += kTrainerSize;
  }
  parsed.prg.assign(at, at + prgSize);
  at += prgSize;
  parsed.chr.assign(at, at + chrSize);
  image = std::move(parsed);
  return true;
}

bool loadInesImage(const std::string& path, InesImage& image, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open the cartridge image";
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = path + ": cannot read the cartridge image";
    return false;
  }
  if (!parseInesImage(bytes, image, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace sim

#include "cli/ines_image.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

constexpr int kHeaderSize = 16;
constexpr int kTrainerSize = 512;
// No cartridge image comes near this; a larger file is refused rather than read whole.
constexpr qint64 kLargestImage = 64LL * 1024 * 1024;

uint8_t byteAt(const QByteArray& bytes, int at) { return static_cast<uint8_t>(bytes.at(at)); }

// A NES 2.0 chip size: the low byte counts units, the nibble from byte 9
// extends it; nibble 0xF holds the size as 2^E x (2M + 1) in the low byte.
qint64 nes2Size(uint8_t low, uint8_t nibble, qint64 unit) {
  if (nibble != 0x0F) return (static_cast<qint64>(nibble) << 8 | low) * unit;
  const int exponent = low >> 2;
  const int multiplier = (low & 0x03) * 2 + 1;
  // Beyond 2^41 no file can hold it; the count only has to stay too large.
  return (static_cast<qint64>(1) << std::min(exponent, 41)) * multiplier;
}

}  // namespace

bool splitInesImage(const QString& path, QByteArray bytes, InesImage* image, QString* error) {
  if (bytes.size() < kHeaderSize) {
    *error = QStringLiteral("%1 holds %2 bytes, too few for an iNES image.").arg(path).arg(bytes.size());
    return false;
  }
  if (!bytes.startsWith(QByteArray("NES\x1A", 4))) {
    *error = QStringLiteral("%1 is not an iNES image: it does not begin with \"NES\" and 1A.").arg(path);
    return false;
  }
  const bool nes2 = (byteAt(bytes, 7) & 0x0C) == 0x08;
  qint64 prg = byteAt(bytes, 4) * 16384LL;
  qint64 chr = byteAt(bytes, 5) * 8192LL;
  if (nes2) {
    prg = nes2Size(byteAt(bytes, 4), byteAt(bytes, 9) & 0x0F, 16384);
    chr = nes2Size(byteAt(bytes, 5), byteAt(bytes, 9) >> 4, 8192);
  }
  if (prg <= 0 || chr < 0) {
    *error = QStringLiteral("%1: its header counts no PRG, so there is nothing to check.").arg(path);
    return false;
  }
  const qint64 prgOffset = kHeaderSize + ((byteAt(bytes, 6) & 0x04) ? kTrainerSize : 0);
  const qint64 counted = prgOffset + prg + chr;
  if (bytes.size() < counted) {
    *error = QStringLiteral("%1 holds %2 bytes, fewer than its header counts (%3 + %4 PRG + %5 CHR = %6 bytes).")
                 .arg(path)
                 .arg(bytes.size())
                 .arg(prgOffset)
                 .arg(prg)
                 .arg(chr)
                 .arg(counted);
    return false;
  }
  image->prgOffset = prgOffset;
  image->prgSize = prg;
  image->chrSize = chr;
  image->extraBytes = bytes.size() - counted;
  image->bytes = std::move(bytes);
  return true;
}

bool readInesImage(const QString& path, InesImage* image, QString* error) {
  // An image is a file: a device gives bytes without end (/dev/zero), and a
  // pipe with no writer would keep the program waiting.
  const QFileInfo info(path);
  if (info.exists() && !info.isFile() && !info.isDir()) {
    *error = QStringLiteral("Cannot read %1: it is a device, a pipe or a socket, not a file").arg(path);
    return false;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
    return false;
  }
  if (file.size() > kLargestImage) {
    *error = QStringLiteral("%1 holds %2 bytes, more than any cartridge image.").arg(path).arg(file.size());
    return false;
  }
  // A file whose size says nothing (some of /proc) is read no further
  // than the largest image allows either.
  QByteArray bytes = file.read(kLargestImage + 1);
  if (bytes.size() > kLargestImage) {
    *error = QStringLiteral("%1 holds more than %2 bytes, more than any cartridge image.").arg(path).arg(kLargestImage);
    return false;
  }
  if (file.error() != QFileDevice::NoError) {
    *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
    return false;
  }
  return splitInesImage(path, std::move(bytes), image, error);
}

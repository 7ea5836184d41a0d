#include "tests/operations/virtual_reader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "device/drive_access.h"

namespace {

uint8_t mix(uint32_t value) {
  value ^= value >> 16;
  value *= 0x7FEB352Du;
  value ^= value >> 15;
  value *= 0x846CA68Bu;
  value ^= value >> 16;
  return static_cast<uint8_t>(value);
}

}  // namespace

QByteArray syntheticImage(int mapper, int prgSize, int chrSize, bool vertical, bool battery, uint32_t seed) {
  QByteArray image(16 + prgSize + chrSize, '\0');
  image[0] = 'N';
  image[1] = 'E';
  image[2] = 'S';
  image[3] = 0x1A;
  image[4] = char(prgSize / 16384);
  image[5] = char(chrSize / 8192);
  image[6] = char(((mapper & 0x0F) << 4) | (vertical ? 1 : 0) | (battery ? 2 : 0));
  image[7] = char(mapper & 0xF0);
  for (int i = 0; i < prgSize; ++i) image[16 + i] = char(mix(seed * 0x10001u + uint32_t(i)));
  for (int i = 0; i < chrSize; ++i) image[16 + prgSize + i] = char(mix(seed * 0x10001u + 0x80000000u + uint32_t(i)));
  return image;
}

QByteArray syntheticSave(int size, uint32_t seed) {
  QByteArray save(size, '\0');
  for (int i = 0; i < size; ++i) save[i] = char(mix(seed * 0x3779u + 0x40000000u + uint32_t(i)));
  return save;
}

VirtualReader::~VirtualReader() { unmount(); }

bool VirtualReader::available(QString* why) {
  if (!QFile::exists("/dev/fuse")) {
    *why = "/dev/fuse is not available";
    return false;
  }
  if (!QFile::exists(HOLVIN_SIM_EXECUTABLE)) {
    *why = QString("holvin-sim is not built (%1)").arg(HOLVIN_SIM_EXECUTABLE);
    return false;
  }
  return true;
}

bool VirtualReader::mounted() const {
  QFile table("/proc/self/mountinfo");
  if (!table.open(QIODevice::ReadOnly)) return false;
  const QByteArray needle = " " + QDir(mountPoint()).canonicalPath().toUtf8() + " ";
  return table.readAll().contains(needle);
}

bool VirtualReader::mount(const QByteArray& image, const QStringList& options, const QByteArray& save,
                          QString* error) {
  QDir(dir_.path()).mkdir("drive");
  QFile cart(dir_.filePath("cart.nes"));
  if (!cart.open(QIODevice::WriteOnly) || cart.write(image) != image.size()) {
    *error = "cannot write the cartridge image";
    return false;
  }
  cart.close();
  if (!save.isEmpty()) {
    QFile file(savePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(save) != save.size()) {
      *error = "cannot write the battery file";
      return false;
    }
  }
  process_.setProcessChannelMode(QProcess::MergedChannels);
  process_.start(HOLVIN_SIM_EXECUTABLE, QStringList(options) << cart.fileName() << mountPoint());
  if (!process_.waitForStarted(10000)) {
    *error = "holvin-sim does not start";
    return false;
  }
  QElapsedTimer clock;
  clock.start();
  while (!mounted()) {
    if (process_.state() == QProcess::NotRunning || clock.elapsed() > 15000) {
      *error = "holvin-sim did not mount: " + QString::fromLocal8Bit(process_.readAll());
      return false;
    }
    QThread::msleep(20);
  }
  const std::string root = mountPoint().toStdString();
  setDriveRootSource([root] { return std::vector<std::string>{root}; });
  return true;
}

void VirtualReader::unmount() {
  setDriveRootSource({});
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();  // SIGTERM: holvin-sim unmounts and saves its battery RAM
  if (!process_.waitForFinished(15000)) {
    QProcess::execute("fusermount3", {"-u", "-z", mountPoint()});
    process_.kill();
    process_.waitForFinished(5000);
  }
}

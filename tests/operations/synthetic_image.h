#pragma once

// The virtual reader (holvin-sim) mounted with FUSE for one test: a
// cartridge image (and its battery file) in a temporary directory, the
// drive mounted beside it, and the transport pointed at that mount only, so
// readers mounted by anyone else on the machine are never touched.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class VirtualReader {
 public:
  VirtualReader() = default;
  ~VirtualReader();

  // Whether holvin-sim can run here at all (/dev/fuse present).
  static bool available(QString* why);

  // Writes the image (and, when `save` is not empty, its .sav file), mounts
  // holvin-sim with `options` and attaches the transport to it. Returns
  // false and sets `error` when the drive does not come up.
  bool mount(const QByteArray& image, const QStringList& options, const QByteArray& save, QString* error);
  // Unmounts (the battery RAM is saved on the way out).
  void unmount();

  QString mountPoint() const { return dir_.filePath("drive"); }
  QString savePath() const { return dir_.filePath("cart.sav"); }
  QString path(const QString& name) const { return dir_.filePath(name); }

 private:
  bool mounted() const;

  QTemporaryDir dir_;
  QProcess process_;
};

// A synthetic iNES image whose every byte depends on its place in PRG or
// CHR and on `seed`, so a byte read from the wrong bank or offset shows.
QByteArray syntheticImage(int mapper, int prgSize, int chrSize, bool vertical, bool battery, uint32_t seed);
// A synthetic battery RAM image.
QByteArray syntheticSave(int size, uint32_t seed);

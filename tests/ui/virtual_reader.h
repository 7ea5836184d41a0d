#pragma once

// Mounts the virtual reader with a cartridge image for one test and
// unmounts it afterwards. Tests skip when it cannot be mounted here.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

class VirtualReader {
 public:
  VirtualReader() = default;
  VirtualReader(const VirtualReader&) = delete;
  VirtualReader& operator=(const VirtualReader&) = delete;
  ~VirtualReader() { unmount(); }

  // Empty on success, otherwise why the reader is not there.
  QString mount(const QString& cartridge) {
#if defined(HOLVIN_SIM) && defined(HOLVIN_MOUNT_TOOL)
    if (!QFile::exists(QStringLiteral("/dev/fuse"))) return QStringLiteral("/dev/fuse is missing");
    mountPoint_ = base_.filePath(QStringLiteral("reader"));
    QProcess tool;
    tool.start(QStringLiteral(HOLVIN_MOUNT_TOOL),
               {QStringLiteral(HOLVIN_SIM), cartridge, mountPoint_});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
      return QString::fromLocal8Bit(tool.readAllStandardError()).trimmed();
    pid_ = QString::fromLatin1(tool.readAllStandardOutput()).trimmed().toLongLong();
    mounted_ = true;
    // The program takes the first reader it finds; with a second virtual
    // reader mounted (another test still running) it might not be ours.
    const QStringList others = otherReaders();
    if (!others.isEmpty()) {
      unmount();
      return QStringLiteral("another virtual reader is mounted at ") + others.join(QStringLiteral(", "));
    }
    return QString();
#else
    Q_UNUSED(cartridge);
    return QStringLiteral("holvin-sim is not part of this build");
#endif
  }

  void unmount() {
    if (!mounted_) return;
    mounted_ = false;
    if (QProcess::execute(QStringLiteral("fusermount3"), {QStringLiteral("-u"), mountPoint_}) != 0 &&
        pid_ > 0)
      QProcess::execute(QStringLiteral("kill"), {QString::number(pid_)});
    // holvin-sim ends once its drive is gone.
    for (int i = 0; i < 100 && pid_ > 0 && QDir(QStringLiteral("/proc/%1").arg(pid_)).exists(); ++i)
      QThread::msleep(50);
  }

 private:
  // Mount points of virtual readers other than this one.
  QStringList otherReaders() const {
    QStringList found;
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly)) return found;
    const QString ours = QFileInfo(mountPoint_).canonicalFilePath();
    for (const QByteArray& line : table.readAll().split('\n')) {
      const QList<QByteArray> fields = line.split(' ');
      const int dash = fields.indexOf("-");
      if (fields.size() < 5 || dash < 0 || dash + 1 >= fields.size()) continue;
      if (fields[dash + 1] != "fuse.holvin-sim") continue;
      QByteArray point = fields[4];
      point.replace("\\040", " ");
      if (QString::fromLocal8Bit(point) != ours) found << QString::fromLocal8Bit(point);
    }
    return found;
  }

  QTemporaryDir base_;
  QString mountPoint_;
  qint64 pid_ = 0;
  bool mounted_ = false;
};

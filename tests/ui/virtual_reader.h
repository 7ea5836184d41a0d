#pragma once

// Mounts the virtual reader with a cartridge image for one test and
// unmounts it afterwards. Tests skip when it cannot be mounted here.

#include <QDir>
#include <QFile>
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
  QTemporaryDir base_;
  QString mountPoint_;
  qint64 pid_ = 0;
  bool mounted_ = false;
};

#pragma once

#include <QString>
#include <QThread>

// The firmware update worker: checks the reader's firmware version and,
// where needed, rewrites its firmware blocks through the boot loader.
// Every run ends with set_progress(1, 1) followed by exactly one error().
class UpdateThread : public QThread {
  Q_OBJECT

 public:
  explicit UpdateThread(QObject* parent = nullptr) : QThread(parent) {}

 signals:
  void log(QString);
  void set_progress(int ile, int max);
  void error(int err);

 protected:
  void run() override;
};

#pragma once

#include <QString>
#include <QWidget>

#include "ui/device_activity.h"

class Console;
class QHBoxLayout;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class UpdateThread;

// The firmware page: one button that starts the firmware update worker, a
// log view and a progress bar.
class FirmwareUpdateTab : public QWidget {
  Q_OBJECT

 public:
  explicit FirmwareUpdateTab(QWidget* parent = nullptr);
  ~FirmwareUpdateTab() override;

  Console* console;
  QProgressBar* progressBar;
  QPushButton* updateButton;
  QVBoxLayout* buttonRow;
  QVBoxLayout* consoleRow;
  QHBoxLayout* progressRow;
  QVBoxLayout* mainLayout;
  UpdateThread* updateThread;

 public slots:
  void push_update();
  void info(QString);
  void setEnabledButtons(bool stan);
  void setProgress(int ile, int max);
  void print_error(int err);

 private slots:
  void deviceActivityChanged(DeviceActivity::User user);
};

#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

#include "ui/device_activity.h"

class Console;
class FamicomThread;
class QHBoxLayout;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class Settings;
struct GameRecord;

// The cartridge page: the settings panel, the five operation buttons, the
// log view, the progress bar and Cancel. It owns the operation worker and
// shows everything the worker reports.
class MainTab : public QWidget {
  Q_OBJECT

 public:
  explicit MainTab(QWidget* parent = nullptr);
  ~MainTab() override;

  // Steps of identification after the bank at $E000 has been read: look it
  // up, print the report and fill the panel. False when nothing matched
  // (the failure line is printed).
  bool identifyBank(const uint8_t* bank);
  // The report lines of a found record, then the panel filled in from it.
  void showCartridgeRecord(const GameRecord& record);

  // <program dir>/mapper/<mapper number>.nut for the panel's mapper number.
  QString scriptPath() const;

  Settings* settings;
  Console* console;
  QProgressBar* progressBar;
  QPushButton* cancelButton;
  QPushButton* infoButton;
  QPushButton* dumpButton;
  QPushButton* readRamButton;
  QPushButton* flashButton;
  QPushButton* writeRamButton;
  QVBoxLayout* buttonColumn;
  QHBoxLayout* topRow;
  QVBoxLayout* consoleRow;
  QHBoxLayout* progressRow;
  QVBoxLayout* mainLayout;
  FamicomThread* famicomThread;

 public slots:
  void push_info();
  void push_read_rom();
  void push_read_ram();
  void push_write_flash();
  void push_write_ram();
  void info(QString);
  void setProgress(int ile, int max);
  void setEnabledButtons(bool stan);
  void print_error(int err);

 private slots:
  void deviceActivityChanged(DeviceActivity::User user);

 private:
  // The first steps shared by Dump, Read RAM and Write RAM: the script
  // check and, for the RAM operations, the RAM-size check.
  bool checkScript(const QString& path);
  bool checkRamSize();
  bool checkOutputFolder(const QString& file);
  bool readerBusyElsewhere();
  void startWorker(int operation, const QString& path, const QString& file, int ramSize);
};

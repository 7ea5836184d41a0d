#pragma once

#include <QDialog>

class FirmwareUpdateTab;
class MainTab;
class QTabWidget;

// The main window: a dialog whose whole content is a tab widget with the
// cartridge page ("FC"), the firmware page ("Update") and the About page.
//
// While a run writes to the cartridge (Flash ROM, Write RAM) or to the
// reader's firmware, closing the window first asks: closing then would stop
// the writing part-way. The user may have the window close once the run has
// ended, or keep it open. Asked to end from outside, it waits for such a run
// without asking.
class TabDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TabDialog(QWidget* parent = nullptr);
  ~TabDialog() override;

  // "Holvin 3.0 build - " (translated) and the compiler's build date.
  static QString titleText();

  QTabWidget* tabWidget;

  // Every way of closing the window ends here (its close button, Escape).
  void done(int result) override;

  // The program was asked to end (a logout, a signal): the window closes at
  // once, unless a run is writing; then it closes when that run has ended,
  // and says so in the run's console.
  void endRequested();

 private:
  void deviceActivityChanged();
  // From now on the window closes with `result` when the run that holds the
  // reader has ended; `line` says so in that run's console.
  void closeWhenRunEnds(int result, const QString& line);

  MainTab* mainTab;
  FirmwareUpdateTab* firmwareTab;
  bool closingWhenRunEnds = false;
  int pendingResult = 0;
};

#pragma once

#include <QDialog>

class QTabWidget;

// The main window: a dialog whose whole content is a tab widget with the
// cartridge page ("FC"), the firmware page ("Update") and the About page.
class TabDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TabDialog(QWidget* parent = nullptr);

  // "Holvin 3.0 build - " (translated) and the compiler's build date.
  static QString titleText();

  QTabWidget* tabWidget;
};

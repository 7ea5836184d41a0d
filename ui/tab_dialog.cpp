#include "ui/tab_dialog.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/firmware_update_tab.h"
#include "ui/main_tab.h"
#include "ui/tab_about.h"

QString TabDialog::titleText() {
  // The build date is the compiler's ("Mar 18 2019") and is not translated.
  return tr("Holvin 3.0 build - ") + QStringLiteral(__DATE__);
}

TabDialog::TabDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(titleText());
  tabWidget = new QTabWidget;
  tabWidget->addTab(new MainTab(), tr("FC"));
  tabWidget->addTab(new FirmwareUpdateTab(), tr("Update"));
  tabWidget->addTab(new TabAbout(), tr("About"));
  auto* layout = new QVBoxLayout;
  layout->addWidget(tabWidget);
  setLayout(layout);
}

#include "ui/tab_dialog.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/close_question.h"
#include "ui/device_activity.h"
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
  mainTab = new MainTab();
  firmwareTab = new FirmwareUpdateTab();
  tabWidget->addTab(mainTab, tr("FC"));
  tabWidget->addTab(firmwareTab, tr("Update"));
  tabWidget->addTab(new TabAbout(), tr("About"));
  auto* layout = new QVBoxLayout;
  layout->addWidget(tabWidget);
  setLayout(layout);
  connect(DeviceActivity::instance(), &DeviceActivity::changed, this, &TabDialog::deviceActivityChanged);
}

// The pages go after this object's own part: a page whose worker still runs
// then hands the reader back, and the notice of that must not reach it.
TabDialog::~TabDialog() { disconnect(DeviceActivity::instance(), nullptr, this, nullptr); }

void TabDialog::done(int result) {
  // Asked once: a second close while the window waits changes nothing.
  if (closingWhenRunEnds) return;
  const DeviceActivity* activity = DeviceActivity::instance();
  if (!activity->writing()) {
    QDialog::done(result);
    return;
  }
  const bool firmware = activity->user() == DeviceActivity::FirmwarePage;
  CloseQuestion question;
  question.parent = this;
  question.title = windowTitle();
  question.text = firmware ? tr("The reader's firmware is being updated. Closing the window now would stop the "
                                "update part-way and leave the reader in its boot loader.\n\nClose the window "
                                "when the update has ended?")
                           : tr("The cartridge is being written. Closing the window now would stop the writing "
                                "part-way and leave the cartridge holding part of the old and part of the new "
                                "content.\n\nClose the window when the writing has ended?");
  question.closeWhenEnded = tr("Close when it has ended");
  question.keepOpen = tr("Keep the window open");
  if (askBeforeClosing(question) == CloseAnswer::KeepOpen) return;
  // The run may have ended while the question was open.
  if (activity->user() == DeviceActivity::Nobody) {
    QDialog::done(result);
    return;
  }
  closeWhenRunEnds(result, tr("The window closes when this run has ended."));
}

void TabDialog::endRequested() {
  if (closingWhenRunEnds) return;
  if (!DeviceActivity::instance()->writing()) {
    QDialog::done(QDialog::Rejected);
    return;
  }
  closeWhenRunEnds(QDialog::Rejected,
                   tr("The program was asked to end. It ends when this run has ended; asked again, it ends at once."));
}

void TabDialog::closeWhenRunEnds(int result, const QString& line) {
  closingWhenRunEnds = true;
  pendingResult = result;
  if (DeviceActivity::instance()->user() == DeviceActivity::FirmwarePage) firmwareTab->info(line);
  else mainTab->info(line);
}

void TabDialog::deviceActivityChanged() {
  if (closingWhenRunEnds && DeviceActivity::instance()->user() == DeviceActivity::Nobody) {
    closingWhenRunEnds = false;
    QDialog::done(pendingResult);
  }
}

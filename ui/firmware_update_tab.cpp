#include "ui/firmware_update_tab.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "firmware/update_thread.h"
#include "ui/console.h"
#include "ui/worker_retirement.h"

FirmwareUpdateTab::FirmwareUpdateTab(QWidget* parent) : QWidget(parent) {
  console = new Console(this);
  progressBar = new QProgressBar(this);
  updateButton = new QPushButton(tr("Update Firmware"), this);

  buttonRow = new QVBoxLayout;
  consoleRow = new QVBoxLayout;
  progressRow = new QHBoxLayout;
  mainLayout = new QVBoxLayout;
  buttonRow->addWidget(updateButton);
  consoleRow->addWidget(console);
  progressRow->addWidget(progressBar);
  mainLayout->addLayout(buttonRow);
  mainLayout->addLayout(consoleRow);
  mainLayout->addLayout(progressRow);
  setLayout(mainLayout);

  connect(updateButton, &QPushButton::clicked, this, &FirmwareUpdateTab::push_update);

  updateThread = new UpdateThread;
  connect(updateThread, &UpdateThread::set_progress, this, &FirmwareUpdateTab::setProgress);
  connect(updateThread, &UpdateThread::error, this, &FirmwareUpdateTab::print_error);
  connect(updateThread, &UpdateThread::log, this, &FirmwareUpdateTab::info);

  progressBar->setMinimum(0);
  progressBar->setMaximum(1);
  progressBar->setValue(0);

  // While a cartridge operation holds the reader, the update button rests.
  connect(DeviceActivity::instance(), &DeviceActivity::changed, this,
          &FirmwareUpdateTab::deviceActivityChanged);
  if (DeviceActivity::instance()->user() == DeviceActivity::CartridgePage)
    deviceActivityChanged(DeviceActivity::CartridgePage);

  info(tr("Press \"Update Firmware\" to update firmware."));
}

FirmwareUpdateTab::~FirmwareUpdateTab() {
  if (updateThread->isRunning()) DeviceActivity::instance()->release(DeviceActivity::FirmwarePage);
  retireWorker(updateThread);
}

void FirmwareUpdateTab::push_update() {
  if (!DeviceActivity::instance()->claim(DeviceActivity::FirmwarePage, true)) {
    info(tr("The reader is busy with a cartridge operation."));
    appendSeparator(console);
    return;
  }
  updateButton->setEnabled(false);
  // A new run waits until the thread of the previous one has ended.
  updateThread->wait();
  updateThread->start(QThread::NormalPriority);
  info(tr("Starting update firmware , pelase wait..."));
}

void FirmwareUpdateTab::info(QString text) { console->append(text); }

void FirmwareUpdateTab::setEnabledButtons(bool stan) { updateButton->setEnabled(stan); }

void FirmwareUpdateTab::setProgress(int ile, int max) {
  progressBar->setMinimum(0);
  progressBar->setMaximum(max);
  progressBar->setValue(ile);
}

void FirmwareUpdateTab::print_error(int err) {
  if (err == 0) {
    info(tr(">Operation failure."));
  } else if (err == 1) {
    info(tr(">Success!"));
  }
  appendSeparator(console);
  setProgress(0, 1);
  DeviceActivity* activity = DeviceActivity::instance();
  activity->release(DeviceActivity::FirmwarePage);
  setEnabledButtons(activity->user() != DeviceActivity::CartridgePage);
}

void FirmwareUpdateTab::deviceActivityChanged(DeviceActivity::User user) {
  if (user == DeviceActivity::CartridgePage) {
    setEnabledButtons(false);
  } else if (user == DeviceActivity::Nobody && !updateThread->isRunning()) {
    setEnabledButtons(true);
  }
}

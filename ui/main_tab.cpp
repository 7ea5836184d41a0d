#include "ui/main_tab.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "operations/famicom_thread.h"
#include "operations/script_step.h"
#ifdef HOLVIN_SCRIPT_HOST
#include "scripting/operation_script.h"
#endif
#include "ui/console.h"
#include "ui/settings.h"
#include "ui/worker_retirement.h"

MainTab::MainTab(QWidget* parent) : QWidget(parent) {
  settings = new Settings(this);
  console = new Console(this);
  progressBar = new QProgressBar(this);

  cancelButton = new QPushButton(tr("Cancel"), this);
  infoButton = new QPushButton(tr("Info"), this);
  dumpButton = new QPushButton(tr("Dump"), this);
  readRamButton = new QPushButton(tr("Read RAM"), this);
  flashButton = new QPushButton(tr("FLASH"), this);
  writeRamButton = new QPushButton(tr("Write RAM"), this);

  infoButton->setToolTip(tr("Show cartridge information!"));
  dumpButton->setToolTip(tr("Dump ROM from cartridge!"));
  readRamButton->setToolTip(tr("Read SRAM from cartridge!"));
  flashButton->setToolTip(tr("Flash ROM to a writeable cartridge!"));
  writeRamButton->setToolTip(tr("Write SRAM to cartridge!"));

  buttonColumn = new QVBoxLayout;
  topRow = new QHBoxLayout;
  consoleRow = new QVBoxLayout;
  progressRow = new QHBoxLayout;
  mainLayout = new QVBoxLayout;
  buttonColumn->addWidget(infoButton);
  buttonColumn->addWidget(dumpButton);
  buttonColumn->addWidget(readRamButton);
  buttonColumn->addWidget(flashButton);
  buttonColumn->addWidget(writeRamButton);
  consoleRow->addWidget(console);
  progressRow->addWidget(progressBar);
  progressRow->addWidget(cancelButton);
  topRow->addWidget(settings);
  topRow->addLayout(buttonColumn);
  mainLayout->addLayout(topRow);
  mainLayout->addLayout(consoleRow);
  mainLayout->addLayout(progressRow);
  setLayout(mainLayout);

  connect(infoButton, &QPushButton::clicked, this, &MainTab::push_info);
  connect(dumpButton, &QPushButton::clicked, this, &MainTab::push_read_rom);
  connect(readRamButton, &QPushButton::clicked, this, &MainTab::push_read_ram);
  connect(flashButton, &QPushButton::clicked, this, &MainTab::push_write_flash);
  connect(writeRamButton, &QPushButton::clicked, this, &MainTab::push_write_ram);

#ifdef HOLVIN_SCRIPT_HOST
  installOperationScripts();
#endif
  famicomThread = new FamicomThread;
  connect(famicomThread, &FamicomThread::set_progress, this, &MainTab::setProgress);
  connect(famicomThread, &FamicomThread::error, this, &MainTab::print_error);
  connect(famicomThread, &FamicomThread::log, this, &MainTab::info);
  connect(cancelButton, &QPushButton::clicked, famicomThread, &FamicomThread::canceled);

  progressBar->setMinimum(0);
  progressBar->setMaximum(1);
  progressBar->setValue(0);
  setEnabledButtons(true);

  // While a firmware update holds the reader, the operation buttons rest.
  connect(DeviceActivity::instance(), &DeviceActivity::changed, this,
          &MainTab::deviceActivityChanged);
  if (DeviceActivity::instance()->user() == DeviceActivity::FirmwarePage)
    deviceActivityChanged(DeviceActivity::FirmwarePage);

  info(tr("Brimsel Driver Series for FC/NES 3.0 started."));
}

MainTab::~MainTab() {
  // The worker outlives the page while its thread runs; it is never
  // destroyed under a running thread.
  if (famicomThread->isRunning()) DeviceActivity::instance()->release(DeviceActivity::CartridgePage);
  retireWorker(famicomThread);
}

void MainTab::info(QString text) { console->append(text); }

void MainTab::setProgress(int ile, int max) {
  progressBar->setMinimum(0);
  progressBar->setMaximum(max);
  progressBar->setValue(ile);
}

void MainTab::setEnabledButtons(bool stan) {
  infoButton->setEnabled(stan);
  dumpButton->setEnabled(stan);
  readRamButton->setEnabled(stan);
  flashButton->setEnabled(stan);
  writeRamButton->setEnabled(stan);
  cancelButton->setEnabled(!stan);
}

void MainTab::print_error(int err) {
  if (err == 0) {
    info(tr(">Operation failure."));
  } else if (err == 1) {
    info(tr(">Success!"));
  }
  appendSeparator(console);
  setProgress(0, 1);
  DeviceActivity* activity = DeviceActivity::instance();
  activity->release(DeviceActivity::CartridgePage);
  if (activity->user() == DeviceActivity::FirmwarePage) {
    deviceActivityChanged(DeviceActivity::FirmwarePage);
  } else {
    setEnabledButtons(true);
  }
}

void MainTab::deviceActivityChanged(DeviceActivity::User user) {
  if (user == DeviceActivity::FirmwarePage) {
    setEnabledButtons(false);
    cancelButton->setEnabled(false);  // Cancel stops only this page's worker
  } else if (user == DeviceActivity::Nobody && !famicomThread->isRunning()) {
    setEnabledButtons(true);
  }
}

bool MainTab::readerBusyElsewhere() {
  if (DeviceActivity::instance()->user() != DeviceActivity::FirmwarePage) return false;
  info(tr("The reader is busy with a firmware update."));
  appendSeparator(console);
  return true;
}

// The four buttons that start the operation worker: Dump, Read RAM, FLASH
// and Write RAM. Everything here runs in the GUI thread and touches no
// reader; the worker does the device work and reports back through signals.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include "operations/atomic_save.h"
#include "operations/famicom_thread.h"
#include "operations/ines_header.h"
#include "ui/console.h"
#include "ui/device_calls.h"
#include "ui/file_chooser.h"
#include "ui/main_tab.h"
#include "ui/settings.h"

QString MainTab::scriptPath() const {
  return QCoreApplication::applicationDirPath() + tr("/mapper/") +
         QString::number(settings->mapperNumber) + tr(".nut");
}

bool MainTab::checkScript(const QString& path) {
  const QFileInfo script(path);
  if (script.isFile()) return true;
  // A folder, a device or a pipe in the script's place would be read
  // without end, or block the run until something writes to it.
  if (script.exists()) {
    info(tr("The mapper script %1 is not a file but a folder, a device or a pipe: no script can be read from it.")
             .arg(QDir::toNativeSeparators(path)));
  } else {
    info(tr("Not exists script file :"));
    info(path);
  }
  appendSeparator(console);
  return false;
}

bool MainTab::checkRamSize() {
  if (settings->ramSize != 0) return true;
  info(tr("Please set ram size."));
  appendSeparator(console);
  return false;
}

// A file chosen on the reader's own drive would be the program's file among
// the reader's three; a file the save cannot make (a name the folder's
// filesystem refuses, a folder that takes no new file, a link into a folder
// that is not there) would leave what was read unsaved. Both are refused
// before the cartridge is read.
bool MainTab::checkOutputFolder(const QString& file) {
  const QString folder = QFileInfo(file).absolutePath();
  if (deviceCalls.holdsReaderFiles(QFile::encodeName(folder).toStdString())) {
    info(tr("Cannot write %1: its folder is a reader's drive, which takes no files of its own. Choose another "
            "folder.")
             .arg(QDir::toNativeSeparators(file)));
    appendSeparator(console);
    return false;
  }
  const int error = saveTrial(file);
  if (error == 0) return true;
  info(tr("Cannot write %1: %2. Nothing was read; choose another name or folder.")
           .arg(QDir::toNativeSeparators(file),
                error == kNotARegularFile ? tr("it is a device, a pipe or a socket, not a file")
                                          : qt_error_string(error)));
  appendSeparator(console);
  return false;
}

void MainTab::startWorker(int operation, const QString& path, const QString& file, int ramSize) {
  // The final result of the previous run arrives while its thread may still
  // be finishing; the new request waits for it so that nothing is lost.
  famicomThread->wait();
  famicomThread->scriptPath = path;
  famicomThread->filePath = file;
  famicomThread->operation = operation;
  famicomThread->mapperNumber = settings->mapperNumber;
  famicomThread->prgSize = settings->prgSize;
  famicomThread->chrSize = settings->chrSize;
  famicomThread->mirroring = settings->mirroring;
  famicomThread->oldAdapter = settings->oldAdapter;
  famicomThread->ramSize = ramSize;
  DeviceActivity::instance()->claim(DeviceActivity::CartridgePage,
                                    operation == FlashRom || operation == WriteRam);
  setEnabledButtons(false);
  famicomThread->start(QThread::NormalPriority);
}

void MainTab::push_read_rom() {
  if (readerBusyElsewhere()) return;
  const QString path = scriptPath();
  if (!checkScript(path)) return;
  const QString file = chooseFile({FileRequest::SaveFile, this, tr("Read ROM to..."), QStringLiteral("."),
                                  tr("FC/NES Rom (*.nes)")});
  if (file.isEmpty()) return;
  if (!checkOutputFolder(file)) return;
  startWorker(DumpRom, path, file, 0);
  info(tr("Reading data from ROM to file:") + QStringLiteral("\n") + file);
}

void MainTab::push_read_ram() {
  if (readerBusyElsewhere()) return;
  const QString path = scriptPath();
  if (!checkScript(path)) return;
  if (!checkRamSize()) return;
  const QString file = chooseFile({FileRequest::SaveFile, this, tr("Read SRAM to..."), QStringLiteral("."),
                                  tr("FC/NES Save (*.sav)")});
  if (file.isEmpty()) return;
  if (!checkOutputFolder(file)) return;
  startWorker(ReadRam, path, file, settings->ramSize);
  info(tr("Reading save to file:") + QStringLiteral("\n") + file);
}

void MainTab::push_write_flash() {
  if (readerBusyElsewhere()) return;
  const QString file = chooseFile({FileRequest::OpenFile, this, tr("Get ROM File."), QStringLiteral("."),
                                  tr("FC/NES ROM Files (*.nes)")});
  if (file.isEmpty()) return;

  // The file's own header names its mapper: (byte 7 & 0xF0) | (byte 6 >> 4).
  alignas(4096) uint8_t header[1024] = {};
  const QByteArray name = QFile::encodeName(file);
  const int count = deviceCalls.readAtOffset(name.constData(), header, sizeof header, 0);
  if (count >= 8 && inesHasSignature(header))
    settings->selectMmcType((header[7] & 0xF0) | (header[6] >> 4));

  const QString path = scriptPath();
  if (!checkScript(path)) return;
  startWorker(FlashRom, path, file, 0);
  info(tr("Writing rom to cartridge from file:") + QStringLiteral("\n") + file);
}

void MainTab::push_write_ram() {
  if (readerBusyElsewhere()) return;
  const QString path = scriptPath();
  if (!checkScript(path)) return;
  if (!checkRamSize()) return;
  const QString file = chooseFile({FileRequest::OpenFile, this, tr("Get Save File."), QStringLiteral("."),
                                  tr("FC/NES Save Files (*.sav)")});
  if (file.isEmpty()) return;
  startWorker(WriteRam, path, file, settings->ramSize);
  info(tr("Writing save to cartridge from file:") + QStringLiteral("\n") + file);
}

// The Info button: names the reader it found, reads the bank that the
// cartridge shows at CPU $E000-$FFFF, looks its CRC-32 up in the game
// database and fills the settings panel. It runs synchronously in the GUI thread without the worker.

#include "operations/cartridge_identification.h"
#include "operations/device_fault_line.h"
#include "ui/console.h"
#include "ui/device_calls.h"
#include "ui/main_tab.h"
#include "ui/settings.h"

void MainTab::push_info() {
  if (readerBusyElsewhere()) return;
  const BankReadCalls calls = {deviceCalls.findDevice, deviceCalls.initCartridgePort, deviceCalls.cpuRead,
                               deviceCalls.readFirmwareVersion};
  const CartridgeIdentification found = identifyCartridge(calls, settings->oldAdapter);
  // As every cartridge run does, the first line names the reader; a run
  // that found none says only that.
  if (found.step != IdentificationStep::NoReader) info(tr("Reader in use: ") + deviceCalls.readerPath());
  if (found.step == IdentificationStep::Identified) {
    showCartridgeRecord(found.record);
  } else {
    const QString cause = readerFailed(found.step) ? deviceFaultLine() : QString();
    if (!cause.isEmpty()) info(cause);
    info(identificationFailureLine(found.step));
  }
}

bool MainTab::identifyBank(const uint8_t* bank) {
  const CartridgeIdentification found = ::identifyBank(bank);
  if (found.step != IdentificationStep::Identified) {
    info(identificationFailureLine(found.step));
    return false;
  }
  showCartridgeRecord(found.record);
  return true;
}

void MainTab::showCartridgeRecord(const GameRecord& record) {
  for (const QString& line : cartridgeReportLines(record)) info(line);
  settings->selectMmcType(record.mapperNumber);
  settings->selectPrgSize(static_cast<int>(record.prgSize));
  settings->selectChrSize(static_cast<int>(record.chrSize));
  settings->setMirror(record.mirroring);
  appendSeparator(console);
}

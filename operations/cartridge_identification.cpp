/*
 * Turns the bank an inserted cartridge shows at the top of its CPU address space into a game
 * record, and turns the outcome into text. identifyCartridge walks the reader through its steps
 * and returns at the first one that fails, with that step in the result. A complete read goes on
 * to identifyBank, which needs no reader and so also serves a bank obtained elsewhere. The two
 * text functions only translate a step or a record into lines for the caller to show.
 */
#include "operations/cartridge_identification.h"

#include <QCoreApplication>
#include <algorithm>
#include <vector>

#include "device/device_fault.h"
#include "device/mailbox_transport.h"
#include "device/reader_lock.h"
#include "device/service_commands.h"

// The texts are the cartridge page's, in its translation context, so that
// the window and the command line say the same.

CartridgeIdentification identifyCartridge(const BankReadCalls& calls, bool oldAdapter) {
  // The defaults stand on each early return: key 0 and uniformByte -1 tell the caller that no bank
  // was examined.
  CartridgeIdentification result;
  std::vector<uint8_t> bank(kVectorBankSize, 0);
  if (!calls.findDevice()) {
    result.step = IdentificationStep::NoReader;
    return result;
  }
  // A local, so the reader stays taken through the port setup, the read and the lookup, whichever
  // return is used.
  const ReaderLock lock(deviceRoot);
  if (!lock.held()) {
    result.step = IdentificationStep::ReaderBusy;
    return result;
  }
  // A port or read that fails is told with the exchange that went wrong.
  clearDeviceFault();
  // The version record needs no command. A record that cannot be read is
  // left to the steps below, as before there was this look.
  uint8_t record[kVersionRecordSize] = {};
  if (calls.readFirmwareVersion(record, kVersionRecordSize) && isBootLoaderRecord(record)) {
    result.step = IdentificationStep::BootLoader;
    return result;
  }
  if (!calls.initCartridgePort(oldAdapter)) {
    result.step = IdentificationStep::PortFailed;
    return result;
  }
  // A short read counts as failed too: the CRC-32 covers all 8192 bytes, and the zeros left in the
  // rest of the buffer would give a wrong key.
  if (calls.cpuRead(kVectorBankAddress, bank.data(), kVectorBankSize) != static_cast<int>(kVectorBankSize)) {
    result.step = IdentificationStep::ReadFailed;
    return result;
  }
  return identifyBank(bank.data());
}

CartridgeIdentification identifyBank(const uint8_t* bank) {
  CartridgeIdentification result;
  // Set before the lookup, so an Unknown result still carries the key.
  result.key = crc32(bank, kVectorBankSize);
  // A bank of 8192 bytes 0xFF gives 255; one differing byte leaves -1, which no byte value can
  // equal.
  if (std::all_of(bank, bank + kVectorBankSize, [bank](uint8_t byte) { return byte == bank[0]; }))
    result.uniformByte = bank[0];
  // A uniform bank is looked up as well, so Identified can come with uniformByte set.
  result.step = findGameRecord(bank, &result.record) == -1 ? IdentificationStep::Unknown
                                                            : IdentificationStep::Identified;
  return result;
}

QString identificationFailureLine(IdentificationStep step) {
  switch (step) {
    case IdentificationStep::NoReader:
      return QCoreApplication::translate("MainTab", "Can not found Holvin.");
    case IdentificationStep::ReaderBusy:
      return QCoreApplication::translate(
          "MainTab",
          "The reader is busy with another run (the window or holvin-cli): nothing was sent to it. "
          "Try again when that run has ended.");
    case IdentificationStep::BootLoader:
      // The worker's line for the same reader.
      return QCoreApplication::translate("FamicomThread",
                                         "The reader is in its boot loader, which cannot reach the cartridge. Update "
                                         "the firmware on the firmware page to leave it, then try again.");
    case IdentificationStep::PortFailed:
      return QCoreApplication::translate("MainTab", "Initialize device error.");
    case IdentificationStep::ReadFailed:
      return QCoreApplication::translate("MainTab", "Read ROM error.");
    case IdentificationStep::Unknown:
      return QCoreApplication::translate("MainTab", "Can not auto detect cartridge information.");
    case IdentificationStep::Identified:
      break;
  }
  return QString();
}

QStringList cartridgeReportLines(const GameRecord& record) {
  QStringList lines;
  lines << QCoreApplication::translate("MainTab", "\r\n--Cartridge information--");
  lines << QCoreApplication::translate("MainTab", "Description: ") + QString::fromUtf8(record.title);
  // The alternative title may be null or empty; either way its line is left out.
  if (record.altTitle && record.altTitle[0] != '\0')
    lines << QCoreApplication::translate("MainTab", "Title: ") + QString::fromUtf8(record.altTitle);
  lines << QCoreApplication::translate("MainTab", "Year: ") + QString::fromUtf8(record.year);
  lines << QCoreApplication::translate("MainTab", "Publisher: ") + QString::fromUtf8(record.publisher);
  const QString kb = QCoreApplication::translate("MainTab", "KB");
  // Whole KiB by integer division: 40960 bytes show as 40, a size of 0 as 0.
  lines << QCoreApplication::translate("MainTab", "PRG Size: ") + QString::number(record.prgSize / 1024) + kb;
  lines << QCoreApplication::translate("MainTab", "CHR Size: ") + QString::number(record.chrSize / 1024) + kb;
  return lines;
}

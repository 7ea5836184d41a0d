// readers and update-firmware: the reader itself rather than the cartridge.

#include <QCoreApplication>
#include <QJsonArray>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/reader_choice.h"
#include "cli/run_report.h"
#include "cli/uninterrupted_write.h"
#include "cli/worker_run.h"
#include "device/service_commands.h"
#include "firmware/update_thread.h"
#include "operations/device_fault_line.h"

int runReadersCommand(const CliRequest& request, RunReport& report) {
  const std::vector<ReaderStatus> readers = listReaders(request.readerPath);
  QJsonArray list;
  for (const ReaderStatus& reader : readers) {
    if (!report.json())
      report.log(QStringLiteral("%1\t%2\t%3").arg(reader.path, reader.version.isEmpty() ? "-" : reader.version,
                                                   reader.mode));
    list.append(QJsonObject{{"path", reader.path}, {"version", reader.version}, {"mode", reader.mode}});
  }
  if (readers.empty()) {
    const QString silence = readerSilenceLine(request.readerPath);
    if (!silence.isEmpty()) report.log(silence);
    report.log(QCoreApplication::translate("FamicomThread", "Can not found Holvin."));
    report.result(false, ExitNoReader, QString(), {{"readers", list}});
    return ExitNoReader;
  }
  report.result(true, ExitSuccess, QString(), {{"readers", list}});
  return ExitSuccess;
}

int runFirmwareUpdateCommand(const CliRequest& request, RunReport& report) {
  if (!chooseReader(request.readerPath)) {
    const QString silence = readerSilenceLine(request.readerPath);
    if (!silence.isEmpty()) report.log(silence);
    report.log(QCoreApplication::translate("UpdateThread", "Can not found Holvin."));
    report.result(false, ExitNoReader, QString());
    return ExitNoReader;
  }
  // The reader is left in its boot loader by an update cut short; the first
  // Ctrl-C lets this one end.
  const UninterruptedWrite whole(
      "\nholvin-cli: the reader's firmware is being written; stopping now would leave the reader in its boot "
      "loader. The program ends when the update is done. Press Ctrl-C again to end at once.\n");
  UpdateThread worker;
  report.startRun(kFirmwareBlocks, RunReport::Unit::Blocks);
  const WorkerOutcome outcome = runWorker(worker, report);
  // The window's firmware page ends without the cause of a reader that
  // stopped answering; here it is said.
  const QString cause = outcome.ok ? QString() : deviceFaultLine();
  if (!cause.isEmpty()) report.log(cause);
  // A failed update may leave the reader in its boot loader, where it looks
  // like no reader to the cartridge operations: say what to do.
  uint8_t record[kVersionRecordSize] = {};
  if (!outcome.ok && readFirmwareVersion(record, kVersionRecordSize) && isBootLoaderRecord(record))
    report.log(QStringLiteral("The reader stays in its boot loader, which cannot reach the cartridge: run holvin-cli "
                              "update-firmware again to leave it."));
  const int code = outcome.ok ? ExitSuccess : failureExitCode(outcome.lastLine);
  report.result(outcome.ok, code,
                outcome.ok ? QCoreApplication::translate("FirmwareUpdateTab", ">Success!")
                           : QCoreApplication::translate("FirmwareUpdateTab", ">Operation failure."));
  return code;
}

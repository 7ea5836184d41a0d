// holvin-cli: every cartridge and reader operation of the window, from the
// command line, through the same workers.

#include <unistd.h>

#include <csignal>

#include <QCoreApplication>
#include <QFile>
#include <QTextCodec>
#include <cstdio>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/reader_choice.h"
#include "cli/run_report.h"
#include "operations/script_step.h"
#include "scripting/operation_script.h"

int main(int argc, char** argv) {
  // A reader of the output that goes away (`holvin-cli dump ... | head -1`)
  // must not end a run half-way: a dump would go unsaved, a RAM write or a
  // flash would stop part-way. Writes to it fail instead; the run goes on
  // and its exit code tells how it ended.
  std::signal(SIGPIPE, SIG_IGN);
  QCoreApplication application(argc, argv);
  // Names are taken in the system's encoding of file names (UTF-8 here).
  // Bytes that are not valid in it would come back as another name, and the
  // run would read or write a file other than the one named.
  for (int i = 1; i < argc; ++i) {
    const QByteArray given(argv[i]);
    if (QFile::encodeName(QFile::decodeName(given)) != given) {
      std::fprintf(stderr,
                   "holvin-cli: \"%s\" is not valid %s, the system's encoding of names: a file so named would be "
                   "read or written under another name. Rename it.\n",
                   argv[i], QTextCodec::codecForLocale()->name().constData());
      return ExitUsage;
    }
  }
  // The worker runs the mapper scripts through the script host.
  installOperationScripts();
  CliRequest request;
  QString error;
  if (!parseCommandLine(application.arguments().mid(1), &request, &error)) {
    // The help of the subcommand given, whose options were wrong.
    const QString help = request.subcommand == Subcommand::None
                             ? QStringLiteral("holvin-cli --help")
                             : QStringLiteral("holvin-cli %1 --help").arg(application.arguments().at(1));
    std::fprintf(stderr, "holvin-cli: %s\nTry '%s'.\n", error.toLocal8Bit().constData(),
                 help.toLocal8Bit().constData());
    // A program that reads the JSON lines gets its result line as well.
    if (application.arguments().contains(QStringLiteral("--json"))) {
      RunReport report(RunReport::Style::Json, false, stdout, stderr, false);
      report.log(error);
      report.result(false, ExitUsage, QString());
    }
    return ExitUsage;
  }
  if (request.help) {
    std::fputs(usageText(request.subcommand).toLocal8Bit().constData(), stdout);
    return ExitSuccess;
  }
  RunReport report(request.json ? RunReport::Style::Json : RunReport::Style::Text, request.quiet, stdout, stderr,
                   isatty(STDERR_FILENO) == 1);
  const QString readerProblem = readerPathProblem(request.readerPath);
  if (!readerProblem.isEmpty()) report.log(readerProblem);
  switch (request.subcommand) {
    case Subcommand::Readers:
      return runReadersCommand(request, report);
    case Subcommand::Info:
      return runInfoCommand(request, report);
    case Subcommand::Dump:
    case Subcommand::ReadRam:
    case Subcommand::WriteRam:
    case Subcommand::Flash:
      return runCartridgeCommand(request, report);
    case Subcommand::UpdateFirmware:
      return runFirmwareUpdateCommand(request, report);
    case Subcommand::Scripts:
      return runScriptsCommand(request, report);
    case Subcommand::Verify:
      return runVerifyCommand(request, report);
    case Subcommand::None:
      break;
  }
  std::fputs(usageText(Subcommand::None).toLocal8Bit().constData(), stderr);
  return ExitUsage;
}

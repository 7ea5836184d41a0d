#include "ui/command_line.h"

#include <QCommandLineParser>
#include <QTextStream>

#include "ui/start_report.h"
#include "ui/tab_dialog.h"

CommandLineAction handleCommandLine(const QStringList& arguments, const QString& applicationDir,
                                    const QString& catalogue, bool catalogueLoaded) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Reads and writes Famicom/NES cartridges through a USB cartridge reader.\n"
      "Takes no file arguments: the window does all the work."));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help and end."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Show the build, the mapper scripts and the translation in use, and end."));
  const QCommandLineOption checkStart(
      QStringLiteral("check-start"),
      QStringLiteral("Open the window, show the mapper scripts and the translation it found, and end "
                     "(status 1 when it found no scripts or could not load the translation)."));
  parser.addOption(help);
  parser.addOption(version);
  parser.addOption(checkStart);
  // Unknown options and file names are ignored, not refused.
  (void)parser.parse(arguments);

  QTextStream out(stdout);
  if (parser.isSet(help)) {
    out << parser.helpText();
    return CommandLineAction::Exit;
  }
  if (parser.isSet(version)) {
    out << TabDialog::titleText() << '\n'
        << mapperScriptsLine(applicationDir + QStringLiteral("/mapper")) << '\n'
        << translationLine(catalogue, catalogueLoaded) << '\n';
    return CommandLineAction::Exit;
  }
  return parser.isSet(checkStart) ? CommandLineAction::CheckStart : CommandLineAction::ShowWindow;
}

#include "ui/command_line.h"

#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

#include "ui/tab_dialog.h"

CommandLineAction handleCommandLine(const QStringList& arguments, const QString& applicationDir,
                                    const QString& catalogue) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Reads and writes Famicom/NES cartridges through a USB cartridge reader.\n"
      "Takes no arguments: the window does all the work."));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help and end."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Show the build, the mapper scripts and the translation in use, and end."));
  parser.addOption(help);
  parser.addOption(version);
  // Unknown options and file names are ignored, not refused.
  (void)parser.parse(arguments);

  QTextStream out(stdout);
  if (parser.isSet(help)) {
    out << parser.helpText();
    return CommandLineAction::Exit;
  }
  if (parser.isSet(version)) {
    const QString mapperDir = applicationDir + QStringLiteral("/mapper");
    const int scripts = QDir(mapperDir).entryList({QStringLiteral("*.nut")}, QDir::Files).size();
    out << TabDialog::titleText() << '\n'
        << "Mapper scripts: " << QDir::toNativeSeparators(mapperDir) << " (" << scripts
        << (scripts == 1 ? " script)" : " scripts)") << '\n'
        << "Translation: " << (catalogue.isEmpty() ? QStringLiteral("none (English)") : QDir::toNativeSeparators(catalogue))
        << '\n';
    return CommandLineAction::Exit;
  }
  return CommandLineAction::ShowWindow;
}

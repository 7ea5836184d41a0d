#include "cli/command_line.h"

#include <QCommandLineParser>

#include "cli/size_option.h"

namespace {

enum Use : unsigned {
  UseReaders = 1u << 0,
  UseInfo = 1u << 1,
  UseDump = 1u << 2,
  UseReadRam = 1u << 3,
  UseWriteRam = 1u << 4,
  UseFlash = 1u << 5,
  UseUpdate = 1u << 6,
  UseScripts = 1u << 7,
  UseVerify = 1u << 8,
  UseCartridge = UseDump | UseReadRam | UseWriteRam | UseFlash,
  UseAll = 0x1FFu,
};

struct SubcommandSpec {
  Subcommand subcommand;
  const char* name;
  unsigned use;
  const char* argument;  // the file argument, or nullptr
  const char* summary;
};

const SubcommandSpec kSubcommands[] = {
    {Subcommand::Readers, "readers", UseReaders, nullptr,
     "List every reader found: its path, firmware version and mode (normal or boot loader)."},
    {Subcommand::Info, "info", UseInfo, nullptr,
     "Identify the cartridge in the reader, as the Info button does, and print its identification key."},
    {Subcommand::Dump, "dump", UseDump, "FILE.nes", "Dump the cartridge's PRG and CHR into an iNES image."},
    {Subcommand::ReadRam, "read-ram", UseReadRam, "FILE.sav", "Read the cartridge's battery RAM into a save file."},
    {Subcommand::WriteRam, "write-ram", UseWriteRam, "FILE.sav", "Write a save file into the cartridge's battery RAM."},
    {Subcommand::Flash, "flash", UseFlash, "FILE.nes",
     "Program a rewritable cartridge from an iNES image; the image's header names the mapper."},
    {Subcommand::UpdateFirmware, "update-firmware", UseUpdate, nullptr,
     "Bring the reader's firmware up to the version this program carries."},
    {Subcommand::Scripts, "scripts", UseScripts, nullptr,
     "List the shipped mapper scripts, their boards and the entry points each offers."},
    {Subcommand::Verify, "verify", UseVerify, "FILE.nes",
     "Check an iNES image against the cartridge list, as after a dump."},
};

enum class Value { None, Path, ListPath, Mapper, Size, Mirroring, Count };

struct OptionSpec {
  const char* shortName;  // or nullptr
  const char* longName;
  Value value;
  const char* valueName;
  unsigned use;
  const char* description;
};

const OptionSpec kOptions[] = {
    {nullptr, "reader", Value::Path, "PATH", UseReaders | UseInfo | UseCartridge | UseUpdate,
     "Use the reader mounted at PATH rather than the first one found."},
    {"m", "mapper", Value::Mapper, "N", UseDump | UseReadRam | UseWriteRam | UseFlash,
     "iNES mapper number (0-255); selects mapper/N.nut. For flash, the image's header names it; a different one is "
     "refused."},
    {nullptr, "prg", Value::Size, "SIZE", UseDump | UseReadRam | UseWriteRam, "PRG size, e.g. 32K, 512K, 1M."},
    {nullptr, "chr", Value::Size, "SIZE", UseDump, "CHR size, e.g. 8K, 256K; 0 for a cartridge with CHR RAM."},
    {nullptr, "ram", Value::Size, "SIZE", UseReadRam | UseWriteRam | UseDump,
     "Battery RAM size, e.g. 8K; with dump --nes2 it goes into the header."},
    {nullptr, "auto", Value::None, nullptr, UseDump | UseReadRam | UseWriteRam,
     "Take mapper, sizes and mirroring from the cartridge list, as info finds them; refuses an unknown cartridge."},
    {nullptr, "mirroring", Value::Mirroring, "MODE", UseDump,
     "Nametable arrangement for the header: mapper, horizontal, vertical or four-screen."},
    {nullptr, "old-adapter", Value::None, nullptr, UseInfo | UseCartridge, "Enable old NES adapter support."},
    {nullptr, "passes", Value::Count, "N", UseDump,
     "Dump N times and compare; differing offsets are reported and nothing is saved."},
    {nullptr, "nes2", Value::None, nullptr, UseDump, "Write a NES 2.0 header."},
    {nullptr, "list", Value::ListPath, "FILE", UseDump | UseVerify,
     "Check against this cartridge list (the format cartlist_generate --text writes) instead of the built-in one."},
    {nullptr, "json", Value::None, nullptr, UseAll,
     "One JSON object per line on standard output: log, progress, result."},
    {"q", "quiet", Value::None, nullptr, UseAll, "Print nothing but failures."},
    {"h", "help", Value::None, nullptr, UseAll, "Show this help."},
};

const SubcommandSpec* findSubcommand(const QString& name) {
  for (const SubcommandSpec& spec : kSubcommands)
    if (name == QLatin1String(spec.name)) return &spec;
  return nullptr;
}

const SubcommandSpec* specOf(Subcommand subcommand) {
  for (const SubcommandSpec& spec : kSubcommands)
    if (spec.subcommand == subcommand) return &spec;
  return nullptr;
}

QCommandLineOption toOption(const OptionSpec& spec) {
  QStringList names;
  if (spec.shortName) names << QLatin1String(spec.shortName);
  names << QLatin1String(spec.longName);
  if (spec.value == Value::None) return QCommandLineOption(names, QLatin1String(spec.description));
  return QCommandLineOption(names, QLatin1String(spec.description), QLatin1String(spec.valueName));
}

bool parseMirroring(const QString& text, int* code) {
  const QString value = text.toLower();
  if (value == "mapper" || value == "0") *code = 0;
  else if (value == "horizontal" || value == "h" || value == "1") *code = 1;
  else if (value == "vertical" || value == "v" || value == "2") *code = 2;
  else if (value == "four-screen" || value == "4") *code = 4;
  else return false;
  return true;
}

// Stores one option's value in the request; false with `error` set.
bool takeValue(const OptionSpec& spec, const QString& text, CliRequest* request, QString* error) {
  const QString name = QStringLiteral("--") + QLatin1String(spec.longName);
  bool ok = false;
  switch (spec.value) {
    case Value::None:
      return true;
    // An empty path (a shell variable that is not set) would read as the
    // option not given: the first reader found, the built-in list.
    case Value::Path:
    case Value::ListPath:
      if (text.isEmpty()) {
        *error = name + ": the path is empty";
        return false;
      }
      (spec.value == Value::Path ? request->readerPath : request->listPath) = text;
      return true;
    case Value::Mapper: {
      const int number = text.toInt(&ok);
      if (!ok || number < 0 || number > 255) {
        *error = name + ": \"" + text + "\" is not a mapper number 0-255";
        return false;
      }
      request->mapper = number;
      return true;
    }
    case Value::Size: {
      int bytes = 0;
      if (!parseSizeOption(text, &bytes)) {
        *error = name + ": \"" + text + "\" is not a size (bytes, or a number with K or M)";
        return false;
      }
      int* field = spec.longName == QLatin1String("prg")   ? &request->prgSize
                   : spec.longName == QLatin1String("chr") ? &request->chrSize
                                                           : &request->ramSize;
      *field = bytes;
      return true;
    }
    case Value::Mirroring:
      if (!parseMirroring(text, &request->mirroring)) {
        *error = name + ": \"" + text + "\" is not mapper, horizontal, vertical or four-screen";
        return false;
      }
      return true;
    case Value::Count: {
      const int count = text.toInt(&ok);
      if (!ok || count < 1 || count > 100) {
        *error = name + ": \"" + text + "\" is not a number of passes 1-100";
        return false;
      }
      request->passes = count;
      return true;
    }
  }
  return true;
}

}  // namespace

bool parseCommandLine(const QStringList& arguments, CliRequest* request, QString* error) {
  *request = CliRequest();
  if (arguments.isEmpty()) {
    *error = QStringLiteral("no subcommand given");
    return false;
  }
  const QString first = arguments.first();
  if (first == "-h" || first == "--help" || first == "help") {
    request->help = true;
    if (first == "help" && arguments.size() > 1) {
      const SubcommandSpec* spec = findSubcommand(arguments.at(1));
      if (spec) request->subcommand = spec->subcommand;
    }
    return true;
  }
  const SubcommandSpec* subcommand = findSubcommand(first);
  if (!subcommand) {
    *error = QStringLiteral("unknown subcommand \"%1\"").arg(first);
    return false;
  }
  request->subcommand = subcommand->subcommand;

  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
  std::vector<std::pair<const OptionSpec*, QCommandLineOption>> options;
  for (const OptionSpec& spec : kOptions) {
    if (!(spec.use & subcommand->use)) continue;
    options.emplace_back(&spec, toOption(spec));
    parser.addOption(options.back().second);
  }
  // QCommandLineParser takes the first entry as the program name.
  if (!parser.parse(QStringList(QStringLiteral("holvin-cli")) + arguments.mid(1))) {
    *error = parser.errorText();
    return false;
  }
  for (const auto& [spec, option] : options) {
    if (!parser.isSet(option)) continue;
    const QString longName = QLatin1String(spec->longName);
    if (longName == "help") request->help = true;
    else if (longName == "auto") request->autoDetect = true;
    else if (longName == "old-adapter") request->oldAdapter = true;
    else if (longName == "nes2") request->nes2 = true;
    else if (longName == "json") request->json = true;
    else if (longName == "quiet") request->quiet = true;
    else if (!takeValue(*spec, parser.value(option), request, error)) return false;
  }
  if (request->help) return true;

  const QStringList positional = parser.positionalArguments();
  const int wanted = subcommand->argument ? 1 : 0;
  // An empty name ("" from a script's unset variable) names no file.
  if (positional.size() != wanted || (wanted && positional.first().isEmpty())) {
    *error = wanted ? QStringLiteral("%1 needs one %2").arg(first, QLatin1String(subcommand->argument))
                    : QStringLiteral("%1 takes no file argument").arg(first);
    return false;
  }
  if (wanted) request->file = positional.first();
  return true;
}

QString usageText(Subcommand subcommand) {
  QString text;
  const SubcommandSpec* spec = specOf(subcommand);
  if (!spec) {
    text += "Usage: holvin-cli SUBCOMMAND [options]\n\n"
            "Reads and writes Famicom/NES cartridges through the USB cartridge reader.\n\nSubcommands:\n";
    for (const SubcommandSpec& each : kSubcommands)
      text += QStringLiteral("  %1%2\n").arg(QLatin1String(each.name), -18).arg(QLatin1String(each.summary));
    text += "\n`holvin-cli SUBCOMMAND --help` lists the options of one subcommand.\n"
            "Exit codes: 0 success, 1 operation failed, 2 usage, 3 no reader, 4 file error.\n";
    return text;
  }
  text += QStringLiteral("Usage: holvin-cli %1 [options]").arg(QLatin1String(spec->name));
  if (spec->argument) text += QLatin1Char(' ') + QLatin1String(spec->argument);
  text += QStringLiteral("\n\n%1\n\nOptions:\n").arg(QLatin1String(spec->summary));
  for (const OptionSpec& option : kOptions) {
    if (!(option.use & spec->use)) continue;
    QString names = option.shortName ? QStringLiteral("-%1, ").arg(QLatin1String(option.shortName))
                                     : QStringLiteral("    ");
    names += QStringLiteral("--") + QLatin1String(option.longName);
    if (option.valueName) names += QLatin1Char(' ') + QLatin1String(option.valueName);
    text += QStringLiteral("  %1 %2\n").arg(names, -22).arg(QLatin1String(option.description));
  }
  text += "\nExit codes: 0 success, 1 operation failed, 2 usage, 3 no reader, 4 file error.\n";
  return text;
}

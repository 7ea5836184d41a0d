// scripts: the mapper scripts beside the program, what boards they serve
// (their opening comment) and which entry points each one defines, found
// by loading it into a script engine of its own.

#include <squirrel.h>
#include <sqstdio.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <algorithm>
#include <cstdarg>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/run_report.h"

namespace {

const char* const kEntryPoints[] = {"cpu_dump", "ppu_dump", "ram_dump", "cpu_erase",
                                    "ppu_erase", "cpu_flash", "ppu_flash"};

// Which subcommand each entry point makes possible (the first one named is
// the one the operation cannot do without).
struct OperationNeed {
  const char* subcommand;
  const char* entryPoint;
};
const OperationNeed kNeeds[] = {
    {"dump", "cpu_dump"},
    {"read-ram", "ram_dump"},
    {"write-ram", "ram_dump"},
    {"flash", "cpu_flash"},
};

void quietPrint(HSQUIRRELVM, const SQChar*, ...) {}

// Loads the script (its top level runs; no natives are offered) and lists
// the entry points it defined. False when it does not load.
bool entryPointsOf(const QString& path, QStringList* found) {
  HSQUIRRELVM v = sq_open(1024);
  sq_setprintfunc(v, quietPrint, quietPrint);
  sq_pushroottable(v);
  // As the program runs them: with the I/O library (scripts load shared
  // files beside them with dofile) and mapper_dir naming their folder.
  sqstd_register_iolib(v);
  const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath() + QStringLiteral("/"));
  sq_pushstring(v, "mapper_dir", -1);
  sq_pushstring(v, folder.constData(), -1);
  sq_newslot(v, -3, SQFalse);
  const QByteArray name = QFile::encodeName(path);
  const bool loaded = SQ_SUCCEEDED(sqstd_dofile(v, name.constData(), SQFalse, SQFalse));
  if (loaded) {
    for (const char* entryPoint : kEntryPoints) {
      const SQInteger top = sq_gettop(v);
      sq_pushroottable(v);
      sq_pushstring(v, entryPoint, -1);
      if (SQ_SUCCEEDED(sq_rawget(v, -2)) && sq_gettype(v, -1) == OT_CLOSURE) *found << QLatin1String(entryPoint);
      sq_settop(v, top);
    }
  }
  sq_pop(v, 1);
  sq_close(v);
  return loaded;
}

// The boards a script serves, from the first sentence of its opening
// comment ("// Mapper 4: MMC3 (TxROM boards).").
QString descriptionOf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return QString();
  QString text;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    if (!line.startsWith(QLatin1String("//"))) break;
    const QString words = line.mid(2).trimmed();
    if (words.isEmpty()) break;
    text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + words;
    if (words.endsWith(QLatin1Char('.'))) break;
  }
  static const QRegularExpression mapperPrefix(QStringLiteral("^Mapper\\s+\\d+\\s*:\\s*"));
  return text.remove(mapperPrefix);
}

}  // namespace

int runScriptsCommand(const CliRequest&, RunReport& report) {
  const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/mapper"));
  std::vector<std::pair<int, QString>> scripts;
  for (const QString& name : folder.entryList({QStringLiteral("*.nut")}, QDir::Files)) {
    bool number = false;
    const int mapper = name.chopped(4).toInt(&number);
    if (number) scripts.emplace_back(mapper, folder.filePath(name));
  }
  std::sort(scripts.begin(), scripts.end());
  if (scripts.empty()) {
    report.log(QStringLiteral("No mapper scripts in %1").arg(folder.path()));
    report.result(false, ExitFileError, QString());
    return ExitFileError;
  }
  QJsonArray list;
  bool allLoaded = true;
  for (const auto& [mapper, path] : scripts) {
    QStringList entryPoints;
    // A folder, a device or a pipe named like a script is not read: it
    // may never end, or block until something writes to it.
    const bool isFile = QFileInfo(path).isFile();
    const bool loaded = isFile && entryPointsOf(path, &entryPoints);
    allLoaded = allLoaded && loaded;
    QStringList operations;
    for (const OperationNeed& need : kNeeds)
      if (entryPoints.contains(QLatin1String(need.entryPoint))) operations << QLatin1String(need.subcommand);
    const QString description = isFile ? descriptionOf(path) : QString();
    if (!report.json()) {
      report.log(QStringLiteral("%1\t%2\t%3\t%4")
                     .arg(mapper, 3)
                     .arg(description, loaded ? operations.join(' ') : QStringLiteral("(does not load)"),
                          entryPoints.join(' ')));
    }
    list.append(QJsonObject{{"mapper", mapper},
                            {"path", path},
                            {"description", description},
                            {"loads", loaded},
                            {"operations", QJsonArray::fromStringList(operations)},
                            {"entryPoints", QJsonArray::fromStringList(entryPoints)}});
  }
  report.result(allLoaded, allLoaded ? ExitSuccess : ExitFileError, QString(), {{"scripts", list}});
  return allLoaded ? ExitSuccess : ExitFileError;
}

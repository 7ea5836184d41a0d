#include "ui/start_report.h"

#include <QDir>
#include <QFileInfo>
#include <QTabWidget>

#include "ui/main_tab.h"
#include "ui/tab_dialog.h"

namespace {

// Mapper scripts are named after their number; the shared files beside them
// (bank_table.nut, mmc3.nut, ...) are not counted.
int scriptCount(const QString& mapperDir) {
  int count = 0;
  for (const QString& name : QDir(mapperDir).entryList({QStringLiteral("*.nut")}, QDir::Files)) {
    bool number = false;
    name.chopped(4).toInt(&number);
    if (number) ++count;
  }
  return count;
}

}  // namespace

QString mapperScriptsLine(const QString& mapperDir) {
  const int scripts = scriptCount(mapperDir);
  return QStringLiteral("Mapper scripts: %1 (%2 %3)")
      .arg(QDir::toNativeSeparators(mapperDir))
      .arg(scripts)
      .arg(scripts == 1 ? QStringLiteral("script") : QStringLiteral("scripts"));
}

QString translationLine(const QString& catalogue, bool loaded) {
  if (catalogue.isEmpty()) return QStringLiteral("Translation: none (English)");
  QString line = QStringLiteral("Translation: ") + QDir::toNativeSeparators(catalogue);
  if (!loaded) line += QStringLiteral(" (cannot be loaded)");
  return line;
}

StartCheck checkStartedWindow(const TabDialog& window, const QString& catalogue, bool catalogueLoaded) {
  StartCheck check;
  check.lines << window.windowTitle();
  QStringList pages;
  const MainTab* cartridgePage = nullptr;
  for (int i = 0; i < window.tabWidget->count(); ++i) {
    pages << window.tabWidget->tabText(i);
    if (!cartridgePage) cartridgePage = qobject_cast<const MainTab*>(window.tabWidget->widget(i));
  }
  check.lines << QStringLiteral("Pages: ") + pages.join(QStringLiteral(", "));
  // The folder of the script that the page would run for its mapper number.
  const QString mapperDir =
      cartridgePage ? QFileInfo(cartridgePage->scriptPath()).absolutePath() : QString();
  if (cartridgePage) {
    check.lines << mapperScriptsLine(mapperDir);
  } else {
    check.lines << QStringLiteral("Mapper scripts: the window has no cartridge page");
  }
  check.lines << translationLine(catalogue, catalogueLoaded);
  check.passed = cartridgePage && scriptCount(mapperDir) > 0 && (catalogue.isEmpty() || catalogueLoaded);
  return check;
}

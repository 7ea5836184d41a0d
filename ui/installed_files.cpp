#include "ui/installed_files.h"

#include <QDir>
#include <QFile>

QString installedCatalogueDir(const QString& applicationDir) {
  return QDir::cleanPath(applicationDir + QStringLiteral("/" HOLVIN_CATALOGUES_FROM_PROGRAM));
}

QString documentationDir(const QString& applicationDir) {
  const QString candidates[] = {
      QDir::cleanPath(applicationDir + QStringLiteral("/" HOLVIN_DOCS_FROM_PROGRAM)),
      QStringLiteral(HOLVIN_SOURCE_DIR),
  };
  for (const QString& dir : candidates) {
    if (QFile::exists(dir + QStringLiteral("/README.md"))) return dir;
  }
  return QString();
}

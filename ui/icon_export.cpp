// Writes the program's icon as PNG files, one per size, for desktop
// integration: icon_export <directory> gives <directory>/<n>x<n>/apps/holvin.png.

#include <QDir>
#include <QString>
#include <cstdio>

#include "ui/app_icon.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <icon theme directory>\n", argv[0]);
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]);
  for (int size : kAppIconSizes) {
    const QString dir = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
    if (!QDir().mkpath(dir) || !drawAppIcon(size).save(dir + QStringLiteral("/holvin.png"))) {
      std::fprintf(stderr, "cannot write the %dx%d icon into %s\n", size, size, qPrintable(dir));
      return 1;
    }
  }
  return 0;
}

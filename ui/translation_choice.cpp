#include "ui/translation_choice.h"

#include <QFile>

QString chooseCatalogue(const QString& applicationDir) {
  const QString chinese = applicationDir + QStringLiteral("/hv3_chs.qm");
  const QString japanese = applicationDir + QStringLiteral("/hv3_jpn.qm");
  if (QFile::exists(chinese)) return chinese;
  if (QFile::exists(japanese)) return japanese;
  return QString();
}

#include "ui/translation_choice.h"

#include <QFile>

namespace {

const QString kChinese = QStringLiteral("/hv3_chs.qm");
const QString kJapanese = QStringLiteral("/hv3_jpn.qm");

}  // namespace

QString chooseCatalogue(const QString& applicationDir) {
  const QString chinese = applicationDir + kChinese;
  const QString japanese = applicationDir + kJapanese;
  if (QFile::exists(chinese)) return chinese;
  if (QFile::exists(japanese)) return japanese;
  return QString();
}

QString chooseCatalogue(const QString& applicationDir, const QString& catalogueDir,
                        const QStringList& uiLanguages) {
  const QString beside = chooseCatalogue(applicationDir);
  if (!beside.isEmpty() || catalogueDir.isEmpty()) return beside;
  for (const QString& language : uiLanguages) {
    const QString code = language.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
    if (code == QLatin1String("en")) return QString();
    const QString file = code == QLatin1String("zh")   ? catalogueDir + kChinese
                         : code == QLatin1String("ja") ? catalogueDir + kJapanese
                                                       : QString();
    if (!file.isEmpty() && QFile::exists(file)) return file;
  }
  return QString();
}

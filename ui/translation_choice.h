#pragma once

#include <QString>
#include <QStringList>

// The catalogue that start-up installs, chosen only by which file lies in
// the program's directory: "hv3_chs.qm" (Chinese) before "hv3_jpn.qm"
// (Japanese). Empty when neither exists: the program stays in English.
QString chooseCatalogue(const QString& applicationDir);

// As above; when no catalogue lies beside the program, an installed program
// takes the catalogue of the user's language from its catalogue folder:
// the first of `uiLanguages` (most wanted first, e.g. "ja-JP") that is
// English ("en…"), Chinese ("zh…") or Japanese ("ja…") decides, English
// meaning none. Empty when nothing applies.
QString chooseCatalogue(const QString& applicationDir, const QString& catalogueDir,
                        const QStringList& uiLanguages);

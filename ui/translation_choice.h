#pragma once

#include <QString>

// The catalogue that start-up installs, chosen only by which file lies in
// the program's directory: "hv3_chs.qm" (Chinese) before "hv3_jpn.qm"
// (Japanese). Empty when neither exists: the program stays in English.
QString chooseCatalogue(const QString& applicationDir);

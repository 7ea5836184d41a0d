#pragma once

#include <QString>
#include <QStringList>

class TabDialog;

// What the program found when it started: the folder of its mapper scripts
// with the number of scripts in it, and the translation catalogue. Printed
// by "--version" and, with what the built window shows, by "--check-start".

// "Mapper scripts: /usr/lib/holvin/mapper (8 scripts)"
QString mapperScriptsLine(const QString& mapperDir);
// "Translation: <catalogue>", "Translation: none (English)", or the
// catalogue with " (cannot be loaded)" when the file was chosen but the
// translator refused it.
QString translationLine(const QString& catalogue, bool loaded);

// The window built as a user starts it, seen from outside:
//
//   Holvin 3.0 ビルド - Dec 17 2026
//   Pages: FC, アップデート, 情報
//   Mapper scripts: /usr/lib/holvin/mapper (8 scripts)
//   Translation: /usr/share/holvin/translations/hv3_jpn.qm
//
// The scripts folder is the one the cartridge page takes its scripts from.
struct StartCheck {
  QStringList lines;
  // False when the page finds no mapper script or a chosen catalogue could
  // not be loaded: the window would start, but could not do its work as
  // the user expects.
  bool passed = false;
};
StartCheck checkStartedWindow(const TabDialog& window, const QString& catalogue, bool catalogueLoaded);

#pragma once

#include <QString>
#include <QStringList>

// The program's own options. "--help" and "--version" print to standard
// output and end the program before a window opens; "--check-start" opens
// the window, prints what it found (see start_report.h) and ends; every
// other argument is ignored, as it always was.
//
// "--version" prints the window's title (translated, with the build date),
// the folder of the mapper scripts with the number of scripts in it, and the
// translation catalogue in use, so a user can see what the program found:
//
//   Holvin 3.0 build - Dec 17 2026
//   Mapper scripts: /usr/lib/holvin/mapper (8 scripts)
//   Translation: /usr/share/holvin/translations/hv3_jpn.qm
enum class CommandLineAction { ShowWindow, CheckStart, Exit };

// `catalogueLoaded`: whether the translator took the chosen catalogue.
CommandLineAction handleCommandLine(const QStringList& arguments, const QString& applicationDir,
                                    const QString& catalogue, bool catalogueLoaded);

#pragma once

#include <QString>

// Files that are installed with the program, found from the program's own
// folder (so an installed tree works under any prefix). A program that runs
// from its build tree finds its catalogues beside itself or nowhere (see
// translation_choice.h) and its documentation in the source tree.

// Where an installed program keeps its translation catalogues.
QString installedCatalogueDir(const QString& applicationDir);

// The folder that holds README.md and docs/: the installed copy, else the
// source tree the program was built from. Empty when neither holds a README.
QString documentationDir(const QString& applicationDir);

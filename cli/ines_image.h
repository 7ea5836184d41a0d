#pragma once

// The PRG and CHR of an iNES or NES 2.0 image file, as its header counts
// them, for checking an image that is already saved.

#include <QByteArray>
#include <QString>

struct InesImage {
  QByteArray bytes;    // the whole file
  qint64 prgOffset = 0;
  qint64 prgSize = 0;
  qint64 chrSize = 0;  // CHR follows PRG
  qint64 extraBytes = 0;  // bytes after the CHR that the header does not count
};

// Reads and splits the file; false with `error` set to one line naming the
// file and what is wrong with it (unreadable, too short for its header, no
// iNES signature, no PRG counted).
bool readInesImage(const QString& path, InesImage* image, QString* error);
// The same for bytes already read; `path` only names the file in `error`.
bool splitInesImage(const QString& path, QByteArray bytes, InesImage* image, QString* error);

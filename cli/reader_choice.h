#pragma once

// Which reader holvin-cli talks to: the one mounted at --reader PATH, or the
// first one found. It is searched for once; the device link is then held to
// that drive, so identification and the worker probe only it.

#include <QString>
#include <vector>

bool chooseReader(const QString& readerPath);

struct ReaderStatus {
  QString path;
  QString version;  // the version record's text; empty when unreadable
  QString mode;     // "normal", "boot loader" or "unknown"
};

// Every drive that answers as a reader (only PATH when one is given).
std::vector<ReaderStatus> listReaders(const QString& readerPath);

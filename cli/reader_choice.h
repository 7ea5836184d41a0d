#pragma once

// Which reader holvin-cli talks to: the one mounted at --reader PATH, or the
// first one found. It is searched for once; the device link is then held to
// that drive, so identification and the worker probe only it.

#include <QString>
#include <vector>

// The line that says why --reader PATH cannot be a reader (it is not the
// root of a drive); empty when it may be one. Such a PATH is then never
// probed: the commands end as with no reader at all.
QString readerPathProblem(const QString& readerPath);

// After a run found no reader at --reader PATH (a drive root): the line
// that says what the probe of that drive met (the system's error, or
// nothing to read), for the user to tell a reader that fails from one that
// is not there; empty without PATH or when the drive answers now.
QString readerSilenceLine(const QString& readerPath);

// Searches (probes) now and holds the link to the reader found.
bool chooseReader(const QString& readerPath);

// Points the link at PATH (when given) without probing anything: the first
// findDevice() of the run, identification's or the worker's, is the search,
// and its failure line the one a missing reader gets. Every probe is a round
// trip to the reader, so a command makes no probe of its own before those.
void aimAtReader(const QString& readerPath);
// After a findDevice() that found a reader: the link is held to that drive,
// so later probes of the run do not search the other drives.
void keepFoundReader();

struct ReaderStatus {
  QString path;
  QString version;  // the version record's text; empty when unreadable
  QString mode;     // "normal", "boot loader" or "unknown"
};

// Every drive that answers as a reader (only PATH when one is given).
std::vector<ReaderStatus> listReaders(const QString& readerPath);

#pragma once

// Mapper scripts beside the test program, created for one test and removed
// afterwards. Each test program lives in a folder of its own, so the scripts
// of the real program never show up here.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>

class MapperScripts {
 public:
  MapperScripts() = default;
  MapperScripts(const MapperScripts&) = delete;
  MapperScripts& operator=(const MapperScripts&) = delete;
  ~MapperScripts() {
    for (int mapper : made_) QFile::remove(path(mapper));
  }

  static QString path(int mapper) {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/mapper/") +
           QString::number(mapper) + QStringLiteral(".nut");
  }

  // A script for the mapper whose top-level code raises an error: a worker
  // started with it stops before any entry point, so it never drives a
  // cartridge even when a reader happens to be attached.
  void add(int mapper) {
    QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/mapper"));
    QFile file(path(mapper));
    if (file.open(QIODevice::WriteOnly)) file.write("throw \"a script of the window tests\";\n");
    made_ << mapper;
  }

  // Removes what an interrupted earlier run may have left behind.
  static void clear() {
    QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/mapper"));
    for (const QString& name : dir.entryList({QStringLiteral("*.nut")}, QDir::Files)) dir.remove(name);
  }

 private:
  QList<int> made_;
};

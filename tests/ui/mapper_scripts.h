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

  // An (empty) script for the mapper.
  void add(int mapper) {
    QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/mapper"));
    QFile file(path(mapper));
    file.open(QIODevice::WriteOnly);
    made_ << mapper;
  }

 private:
  QList<int> made_;
};

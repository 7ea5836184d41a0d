#pragma once

// What the worker tests against the virtual reader share: a request filled
// in as the pages fill it, files read and written whole, and the messages
// that say where a dump went wrong.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdint>

#include "operations/famicom_thread.h"

inline QString scriptFor(int mapper) {
  return QString(HOLVIN_MAPPER_DIR) + "/" + QString::number(mapper) + ".nut";
}

inline QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Where two images first differ, for failure messages.
inline QString firstDifference(const QByteArray& got, const QByteArray& want) {
  if (got.size() != want.size()) return QString("size %1, expected %2").arg(got.size()).arg(want.size());
  for (int i = 0; i < got.size(); ++i) {
    if (got[i] != want[i]) {
      return QString("byte %1 (file offset) is %2, expected %3")
          .arg(i)
          .arg(uint8_t(got[i]), 2, 16, QChar('0'))
          .arg(uint8_t(want[i]), 2, 16, QChar('0'));
    }
  }
  return QString();
}

inline void request(FamicomThread& worker, int operation, int mapper, const QString& file, int prg, int chr,
                    int ram, int mirroring) {
  worker.scriptPath = scriptFor(mapper);
  worker.filePath = file;
  worker.operation = operation;
  worker.mapperNumber = mapper;
  worker.prgSize = prg;
  worker.chrSize = chr;
  worker.mirroring = mirroring;
  worker.oldAdapter = false;
  worker.ramSize = ram;
}

// The run's last two events: its final progress and its result.
inline QString lastTwo(const QStringList& events) { return events.mid(events.size() - 2).join(" "); }

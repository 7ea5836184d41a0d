#pragma once

// Runs the worker's thread once, with the real mapper script host, and
// records its signals in the order they were emitted: "log:<text>",
// "progress:<ile>/<max>", "error:<err>".

#include <QMutex>
#include <QStringList>

#include "operations/famicom_thread.h"
#include "operations/script_step.h"
#include "scripting/operation_script.h"

class RunRecorder {
 public:
  explicit RunRecorder(FamicomThread& worker) : worker_(worker) {
    installOperationScripts();
    QObject::connect(&worker, &FamicomThread::log, &worker, [this](const QString& line) { add("log:" + line); },
                     Qt::DirectConnection);
    QObject::connect(&worker, &FamicomThread::set_progress, &worker,
                     [this](int ile, int max) { add(QString("progress:%1/%2").arg(ile).arg(max)); },
                     Qt::DirectConnection);
    QObject::connect(&worker, &FamicomThread::error, &worker,
                     [this](int err) { add(QString("error:%1").arg(err)); }, Qt::DirectConnection);
  }

  // Starts the thread, waits for it and returns everything it emitted.
  QStringList run() {
    {
      QMutexLocker lock(&mutex_);
      events_.clear();
    }
    worker_.start();
    worker_.wait();
    QMutexLocker lock(&mutex_);
    return events_;
  }

  // The log lines of a recording, without the "log:" prefix.
  static QStringList logLines(const QStringList& events) {
    QStringList lines;
    for (const QString& e : events) {
      if (e.startsWith("log:")) lines << e.mid(4);
    }
    return lines;
  }

  // The recording without the progress reports of the natives (everything
  // but set_progress(1, 1)).
  static QStringList withoutTransferProgress(const QStringList& events) {
    QStringList kept;
    for (const QString& e : events) {
      if (!e.startsWith("progress:") || e == "progress:1/1") kept << e;
    }
    return kept;
  }

 private:
  void add(const QString& event) {
    QMutexLocker lock(&mutex_);
    events_ << event;
  }

  FamicomThread& worker_;
  QMutex mutex_;
  QStringList events_;
};

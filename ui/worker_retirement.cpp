#include "ui/worker_retirement.h"

#include <QDeadlineTimer>
#include <QList>
#include <QMetaObject>
#include <QMetaMethod>
#include <QPointer>
#include <QThread>

namespace {

QList<QPointer<QThread>>& retired() {
  static QList<QPointer<QThread>> workers;
  return workers;
}

}  // namespace

void retireWorker(QThread* worker) {
  if (!worker) return;
  if (!worker->isRunning()) {
    delete worker;
    return;
  }
  // The page's connections went with the page; the worker now only has to
  // clean itself up once its thread is done.
  QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  retired().append(QPointer<QThread>(worker));
}

bool settleRetiredWorkers(int msecs) {
  QDeadlineTimer deadline(msecs);
  bool allEnded = true;
  for (const QPointer<QThread>& worker : retired()) {
    if (!worker) continue;
    if (worker->isRunning()) {
      if (worker->metaObject()->indexOfSlot("canceled()") >= 0)
        QMetaObject::invokeMethod(worker.data(), "canceled", Qt::DirectConnection);
      if (!worker->wait(deadline)) {
        allEnded = false;
        continue;
      }
    }
    delete worker.data();
  }
  if (allEnded) retired().clear();
  return allEnded;
}

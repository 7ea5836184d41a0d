#include "scripting/engine_preparation.h"

#include <sqstdio.h>

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

#include "operations/famicom_thread.h"
#include "scripting/operation_script.h"
#include "scripting/script_engine.h"

namespace {

// One thread doing engine work handed to it, in the order handed over.
// Work still queued when the program ends is done before it ends.
class HelperThread {
 public:
  ~HelperThread() {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

  void post(std::function<void()> work) {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      if (!thread_.joinable()) thread_ = std::thread([this] { serve(); });
      queue_.push_back(std::move(work));
    }
    wake_.notify_one();
  }

 private:
  void serve() {
#ifdef __linux__
    // Waking this thread must not take the processor from the worker that
    // woke it: its work is meant for the time the worker waits for the
    // reader, and otherwise runs as any other thread.
    sched_param batch{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
#endif
    for (;;) {
      std::function<void()> work;
      {
        std::unique_lock<std::mutex> hold(mutex_);
        wake_.wait(hold, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        work = std::move(queue_.front());
        queue_.pop_front();
      }
      work();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

HelperThread& helper() {
  static HelperThread thread;
  return thread;
}

struct Preparation {
  // Taken from the worker when the preparation starts: the helper never
  // touches the worker itself.
  const FamicomThread* worker = nullptr;
  int operation = 0;
  int ramSize = 0;
  QString scriptPath;

  // Filled by the helper; read by the worker once `ready`.
  HSQUIRRELVM v = nullptr;
  bool loaded = false;
  QStringList printed;
  std::mutex mutex;
  std::condition_variable done;
  bool ready = false;
};

// Print and error output while preparing, kept for the worker's log.
void keepPrinted(HSQUIRRELVM v, const SQChar* format, ...) {
  char text[1024] = {};
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  static_cast<Preparation*>(sq_getforeignptr(v))->printed.append(QString::fromUtf8(text));
}

void prepare(Preparation* p) {
  HSQUIRRELVM v = openScriptEngine(nullptr);
  sq_setforeignptr(v, p);
  sq_setprintfunc(v, keepPrinted, keepPrinted);
  registerOperationNatives(v, p->operation);
  setScriptGlobals(v, p->scriptPath, p->operation, p->ramSize);
  const QByteArray path = p->scriptPath.toLocal8Bit();
  const bool loaded = SQ_SUCCEEDED(sqstd_loadfile(v, path.constData(), SQTrue));
  std::lock_guard<std::mutex> hold(p->mutex);
  p->v = v;
  p->loaded = loaded;
  p->ready = true;
  p->done.notify_one();
}

// The preparation the worker on this thread started and has not taken.
thread_local std::shared_ptr<Preparation> pending;

}  // namespace

void prepareScriptEngine(FamicomThread* worker) {
  releasePreparedEngine(worker);
  auto p = std::make_shared<Preparation>();
  p->worker = worker;
  p->operation = worker->operation;
  p->ramSize = worker->ramSize;
  p->scriptPath = worker->scriptPath;
  pending = p;
  helper().post([p] { prepare(p.get()); });
}

bool takePreparedEngine(FamicomThread* worker, PreparedEngine* prepared) {
  // A run may call the script work for another operation first (Write RAM
  // reads the old save before it writes); the preparation waits for its own.
  if (!pending || pending->worker != worker || pending->operation != worker->operation ||
      pending->ramSize != worker->ramSize || pending->scriptPath != worker->scriptPath) {
    return false;
  }
  const std::shared_ptr<Preparation> p = std::move(pending);
  std::unique_lock<std::mutex> hold(p->mutex);
  p->done.wait(hold, [&] { return p->ready; });
  sq_setforeignptr(p->v, worker);
  sq_setprintfunc(p->v, scriptPrint, scriptPrint);
  prepared->v = p->v;
  prepared->loaded = p->loaded;
  prepared->printed = p->printed;
  return true;
}

void releasePreparedEngine(FamicomThread*) {
  if (!pending) return;
  // Queued behind the preparation itself, so the engine is there by then.
  helper().post([p = std::move(pending)] {
    sq_setforeignptr(p->v, nullptr);
    closeScriptEngine(p->v);
  });
}

void closeScriptEngineLater(HSQUIRRELVM v) {
  // Nothing prints while closing; if it did, it would not reach a worker
  // that may be gone by then.
  sq_setforeignptr(v, nullptr);
  helper().post([v] { closeScriptEngine(v); });
}

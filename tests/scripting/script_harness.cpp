#include "tests/scripting/script_harness.h"

ScriptHarness::ScriptHarness(int operation, int prgSize, int chrSize, int bufferSize) {
  bus.install();
  worker.operation = operation;
  worker.prgSize = prgSize;
  worker.chrSize = chrSize;
  worker.dataSize = bufferSize;
  worker.dataBuffer.assign(static_cast<size_t>(bufferSize), 0);
  // Every transfer's report, so tests can follow the counters call by call.
  worker.progressIntervalMs = 0;
  QObject::connect(&worker, &FamicomThread::log, &worker, [this](const QString& line) { logs << line; },
                   Qt::DirectConnection);
  QObject::connect(&worker, &FamicomThread::set_progress, &worker,
                   [this](int done, int total) { progress << qMakePair(done, total); }, Qt::DirectConnection);
  v = openScriptEngine(&worker);
  registerOperationNatives(v, operation);
}

ScriptHarness::~ScriptHarness() { closeScriptEngine(v); }

SQInteger ScriptHarness::call(const QString& body) {
  const QByteArray source = ("function test(d) {\n" + body + "\n}\n").toUtf8();
  if (SQ_FAILED(sq_compilebuffer(v, source.constData(), source.size(), "test", SQTrue))) return -100;
  sq_pushroottable(v);
  const SQRESULT defined = sq_call(v, 1, SQFalse, SQTrue);
  sq_pop(v, 1);  // the compiled closure
  if (SQ_FAILED(defined)) return -101;
  return callEntryPoint(v, "test", &worker, 0);
}

QString ScriptHarness::attempt(const QString& statement) {
  logs.clear();
  call("try { " + statement + "; print(\"ok\"); } catch (e) { print(\"caught:\" + e); }");
  return logs.isEmpty() ? QString() : logs.last();
}

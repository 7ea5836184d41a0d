#pragma once

// One script engine set up as an operation would have it (the operation's
// natives registered, a worker with a data buffer), with the fake bus in
// place of the reader and the worker's signals recorded.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "operations/famicom_thread.h"
#include "scripting/operation_script.h"
#include "scripting/script_engine.h"
#include "tests/scripting/fake_bus.h"

class ScriptHarness {
 public:
  ScriptHarness(int operation, int prgSize, int chrSize, int bufferSize);
  ~ScriptHarness();

  // Defines `function test(d) { <body> }` in the root table and calls it as
  // an entry point with the worker handle. Returns the call's result.
  SQInteger call(const QString& body);
  // Runs `statement` inside try/catch and returns "ok" or "caught:<error>".
  QString attempt(const QString& statement);

  FamicomThread worker;
  FakeBus bus;
  HSQUIRRELVM v = nullptr;
  QStringList logs;
  QList<QPair<int, int>> progress;
};

#pragma once

// An operation's script engine made ready away from the worker: while the
// worker searches the reader, reads its version and sets up the cartridge
// port (each a round trip to the reader), a helper thread opens the engine,
// gives it the operation's natives, mapper_dir and ram_size, and loads
// (compiles, does not run) the mapper script. The worker's first script
// run of the operation takes that engine and runs the script from there,
// so everything a script does still happens on the worker. Engines are
// closed on the same helper thread once the worker is done with them,
// while the worker checks and saves its result.
//
// One helper thread serves the whole program, in order: a preparation
// always finds the engines handed over before it closed.

#include <squirrel.h>

#include <QStringList>

class FamicomThread;

// Starts preparing the engine of `worker`'s operation, for the calling
// thread's next takePreparedEngine. Reads the worker's operation, script
// path and RAM size now.
void prepareScriptEngine(FamicomThread* worker);

struct PreparedEngine {
  HSQUIRRELVM v = nullptr;  // root table pushed; the loaded script above it when `loaded`
  bool loaded = false;      // the script compiled; otherwise the engine holds nothing of it
  QStringList printed;      // what the engine printed while preparing (compile errors), in order
};

// Waits for and takes the engine prepared on this thread for `worker` as
// it is now (operation, RAM size, script); false when there is none. The engine's print and error output goes to
// the worker from here on.
bool takePreparedEngine(FamicomThread* worker, PreparedEngine* prepared);

// Closes an engine prepared on this thread and not taken.
void releasePreparedEngine(FamicomThread* worker);

// Closes `v` (opened by openScriptEngine) on the helper thread.
void closeScriptEngineLater(HSQUIRRELVM v);

#pragma once

// The operation script runner: one fresh script engine per operation, the
// operation's natives, the mapper script, and its entry points in the
// operation's fixed order with a log line before and after each.

#include <squirrel.h>

#include <memory>

#include "operations/script_step.h"

class FamicomThread;

// Installs runOperationScript as the worker's script step and
// prepareOperationScript as its preparation.
void installOperationScripts();
// Opens the engine for the worker's operation with its natives and compiles
// worker->scriptPath, reporting nothing; null for an unknown operation or a
// script that does not load. runOperationScript takes it for the same
// operation and script once; it is closed when released.
std::unique_ptr<PreparedScript> prepareOperationScript(FamicomThread* worker);

// Runs the script work of the worker's operation, in the engine the worker
// holds from prepareOperationScript or else in a fresh one. True when the
// last data entry point called succeeded; false on an unknown operation, a
// script that cannot be loaded, a failed last data entry point or a
// cancelled erase wait.
bool runOperationScript(FamicomThread* worker);
// Registers the natives that `operation` offers, in their fixed order.
void registerOperationNatives(HSQUIRRELVM v, int operation);
// Loads worker->scriptPath into `v` and calls the entry points.
bool runEntryPoints(HSQUIRRELVM v, FamicomThread* worker);

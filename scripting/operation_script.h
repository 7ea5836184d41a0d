#pragma once

// The operation script runner: one fresh script engine per operation, the
// operation's natives, the mapper script, and its entry points in the
// operation's fixed order with a log line before and after each.

#include <squirrel.h>

class FamicomThread;

// Runs the script work of the worker's operation. True when the last data
// entry point called succeeded; false on an unknown operation, a script that
// cannot be loaded, a failed last data entry point or a cancelled erase wait.
bool runOperationScript(FamicomThread* worker);
// Registers the natives that `operation` offers, in their fixed order.
void registerOperationNatives(HSQUIRRELVM v, int operation);
// Loads worker->scriptPath into `v` and calls the entry points.
bool runEntryPoints(HSQUIRRELVM v, FamicomThread* worker);

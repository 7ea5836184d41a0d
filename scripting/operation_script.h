#pragma once

// The operation script runner: one fresh script engine per operation, the
// operation's natives, the mapper script, and its entry points in the
// operation's fixed order with a log line before and after each.

#include <squirrel.h>

#include <QString>

class FamicomThread;

// Runs the script work of the worker's operation. True when the last data
// entry point called succeeded; false on an unknown operation, a script that
// cannot be loaded, a failed last data entry point or a cancelled erase wait.
bool runOperationScript(FamicomThread* worker);
// Registers the natives that `operation` offers, in their fixed order.
void registerOperationNatives(HSQUIRRELVM v, int operation);
// Loads worker->scriptPath into `v` and calls the entry points.
bool runEntryPoints(HSQUIRRELVM v, FamicomThread* worker);
// Runs the script already loaded into `v` (on top of the stack, when
// `loaded`), then calls the entry points; a script that was not loaded or
// fails at its top level ends the run as one that cannot be loaded.
bool runLoadedScript(HSQUIRRELVM v, FamicomThread* worker, bool loaded);
// The globals a script finds beside the natives: mapper_dir and ram_size.
void setScriptGlobals(HSQUIRRELVM v, const QString& scriptPath, int operation, int ramSize);
// Installs runOperationScript as the worker's script step, with the
// engine's preparation ahead of it.
void installOperationScripts();

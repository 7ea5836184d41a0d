#pragma once

// The script engine of one operation: a fresh Squirrel VM whose foreign
// pointer is the operation's worker, whose print and error output become the
// worker's log lines, and whose root table stays pushed at stack position 1
// for the whole run (it is `this` of the script and of every entry point).

#include <squirrel.h>

class FamicomThread;

// Opens the VM (stack of 1024 slots), installs scriptPrint as print and
// error function, pushes the root table, installs the standard error
// handlers and the I/O library.
HSQUIRRELVM openScriptEngine(FamicomThread* worker);
// Pops the root table and closes the VM.
void closeScriptEngine(HSQUIRRELVM v);
// Makes `function` a global function `name` of the scripts.
void registerNative(HSQUIRRELVM v, const char* name, SQFUNCTION function);
// Calls the global function `name` with this = root table, the worker handle
// `d` and `count` further integer arguments (passed as int). Returns the
// call's result: 0 on success, negative on a script error, -1 without a call
// when the root table has no such slot. The stack is left as it was found.
SQInteger callEntryPoint(HSQUIRRELVM v, const char* name, FamicomThread* worker, int count, ...);

// Whether the root table holds `name` (an entry point callEntryPoint would
// find).
bool hasEntryPoint(HSQUIRRELVM v, const char* name);
// Reads the worker handle `d` from argument position 2. On failure raises
// "1st argument must be d (userpointer)" and returns the negative result.
SQRESULT getWorkerHandle(HSQUIRRELVM v, FamicomThread** worker);
// Print and error function of the VM: formats into 1023 bytes at most and
// emits the result as one log line of the worker.
void scriptPrint(HSQUIRRELVM v, const SQChar* format, ...);

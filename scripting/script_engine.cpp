#include "scripting/script_engine.h"

#include <sqstdaux.h>
#include <sqstdio.h>

#include <cstdarg>
#include <cstdio>

#include "operations/famicom_thread.h"

HSQUIRRELVM openScriptEngine(FamicomThread* worker) {
  HSQUIRRELVM v = sq_open(1024);
  sq_setforeignptr(v, worker);
  sq_setprintfunc(v, scriptPrint, scriptPrint);
  sq_pushroottable(v);
  sqstd_seterrorhandlers(v);
  sqstd_register_iolib(v);
  return v;
}

void closeScriptEngine(HSQUIRRELVM v) {
  sq_pop(v, 1);
  sq_close(v);
}

void registerNative(HSQUIRRELVM v, const char* name, SQFUNCTION function) {
  sq_pushroottable(v);
  sq_pushstring(v, name, -1);
  sq_newclosure(v, function, 0);
  sq_newslot(v, -3, SQFalse);
  sq_pop(v, 1);
}

SQInteger callEntryPoint(HSQUIRRELVM v, const char* name, FamicomThread* worker, int count, ...) {
  const SQInteger top = sq_gettop(v);
  SQInteger result = -1;
  sq_pushroottable(v);
  sq_pushstring(v, name, -1);
  if (SQ_SUCCEEDED(sq_get(v, -2))) {
    sq_pushroottable(v);
    sq_pushuserpointer(v, worker);
    va_list args;
    va_start(args, count);
    for (int i = 0; i < count; ++i) sq_pushinteger(v, va_arg(args, int));
    va_end(args);
    result = sq_call(v, count + 2, SQFalse, SQTrue);
  }
  sq_settop(v, top);
  return result;
}

bool hasEntryPoint(HSQUIRRELVM v, const char* name) {
  const SQInteger top = sq_gettop(v);
  sq_pushroottable(v);
  sq_pushstring(v, name, -1);
  const bool found = SQ_SUCCEEDED(sq_get(v, -2));
  sq_settop(v, top);
  return found;
}

SQRESULT getWorkerHandle(HSQUIRRELVM v, FamicomThread** worker) {
  SQUserPointer pointer = nullptr;
  if (SQ_FAILED(sq_getuserpointer(v, 2, &pointer))) {
    return sq_throwerror(v, "1st argument must be d (userpointer)");
  }
  *worker = static_cast<FamicomThread*>(pointer);
  return 0;
}

void scriptPrint(HSQUIRRELVM v, const SQChar* format, ...) {
  char text[1024] = {};
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, 1024, format, args);  // at most 1023 bytes and the terminator
  va_end(args);
  auto* worker = static_cast<FamicomThread*>(sq_getforeignptr(v));
  if (worker) emit worker->log(QString::fromUtf8(text));
}

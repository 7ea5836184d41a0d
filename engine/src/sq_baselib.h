// Base library, default delegates and the engine-internal helpers shared by
// the C API and the standard libraries.
#pragma once
#include "sq_state.h"

void init_default_delegates(SQVM *v);
void register_base_lib(SQVM *v);
bool parse_typemask(const char *mask, TypeMasks &out);
void bind_env(SQVM *v, const Value &fn, const Value &env, Value &out);
SQRESULT vm_suspend(SQVM *v);
const SQChar *vm_getlocal(SQVM *v, SQUnsignedInteger level, SQUnsignedInteger idx);
SQRESULT vm_stackinfos(SQVM *v, SQInteger level, SQStackInfos *si);
void write_closure(SQVM *v, Closure *c, SQWRITEFUNC w, SQUserPointer up);
void read_closure(SQVM *v, SQREADFUNC r, SQUserPointer up);
// As read_closure, from bytes in memory.
void read_closure_bytes(SQVM *v, const char *data, size_t size);
// Registers a native in the table on top of the stack.
void reg_native(SQVM *v, const char *name, SQFUNCTION fn, SQInteger nparams, const char *mask);

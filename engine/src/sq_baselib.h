// Base library, default delegates and the engine-internal helpers shared by
// the C API and the standard libraries.
#pragma once
#include "sq_state.h"
#include <string>

// The default delegate of a kind, made afresh; whether key is one of its names.
Value build_default_delegate(SharedState *ss, DefaultDelegate kind);
bool default_delegate_names(DefaultDelegate kind, String *key);
void register_base_lib(SQVM *v);
bool parse_typemask(const char *mask, TypeMasks &out);
void bind_env(SQVM *v, const Value &fn, const Value &env, Value &out);
SQRESULT vm_suspend(SQVM *v);
const SQChar *vm_getlocal(SQVM *v, SQUnsignedInteger level, SQUnsignedInteger idx);
SQRESULT vm_stackinfos(SQVM *v, SQInteger level, SQStackInfos *si);
void write_closure(SQVM *v, Closure *c, SQWRITEFUNC w, SQUserPointer up);
void read_closure(SQVM *v, SQREADFUNC r, SQUserPointer up);
// A closure's compile kept in memory: as write_closure writes it, except
// that each distinct string goes once, with its hash, to `strings`, and the
// code names it by its place there. Read back into any VM of the process.
void write_closure_kept(SQVM *v, Closure *c, std::string &code, std::string &strings);
void read_closure_kept(SQVM *v, const std::string &code, const std::string &strings);
// A library function: its name, the C function, and its parameter check as
// sq_setparamscheck takes it (mask null: no type check).
struct NativeDef {
    StaticName name;
    SQFUNCTION fn;
    SQInteger nparams;
    const char *mask;
};
// The native closure of f, carrying `name` (a string, or null: none) for
// call stacks.
Value make_native(SharedState *ss, const NativeDef &f, const Value &name);
// Makes the native closure of f and adds it to table t under its name.
void add_native(SharedState *ss, Table *t, const NativeDef &f);

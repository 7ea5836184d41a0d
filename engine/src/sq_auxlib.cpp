// Standard error handlers: compile errors and runtime errors with the call
// stack and the locals of the innermost frames.
#include "sqstdaux.h"
#include "sq_baselib.h"
#include "sq_state.h"
#include <cstdint>
#include <cstdio>

extern "C" void sqstd_printcallstack(HSQUIRRELVM v) {
    SQPRINTFUNCTION pf = sq_geterrorfunc(v);
    if (!pf) return;
    SQStackInfos si;
    SQInteger start = 0;
    if (!v->calls.empty() && v->calls.back().native) start = 1;
    pf(v, "\nCALLSTACK\n");
    for (SQInteger level = start; SQ_SUCCEEDED(vm_stackinfos(v, level, &si)); ++level) {
        pf(v, "*FUNCTION [%s()] %s line [%lld]\n", si.funcname, si.source, (long long)si.line);
    }
    pf(v, "\nLOCALS\n");
    for (SQInteger level = 0; level < 10 && level < (SQInteger)v->calls.size(); ++level) {
        for (SQUnsignedInteger seq = 0;; ++seq) {
            const char *name = vm_getlocal(v, (SQUnsignedInteger)level, seq);
            if (!name) break;
            Value val = v->at(-1);
            v->pop(1);
            switch (val.type) {
            case OT_NULL: pf(v, "[%s] NULL\n", name); break;
            // the report has always shown a local integer's low 32 bits, signed
            case OT_INTEGER: pf(v, "[%s] %d\n", name, (int)(int32_t)(uint32_t)val.i); break;
            case OT_FLOAT: pf(v, "[%s] %.14g\n", name, (double)val.f); break;
            case OT_USERPOINTER: pf(v, "[%s] USERPOINTER\n", name); break;
            case OT_STRING: pf(v, "[%s] \"%s\"\n", name, val.s->data()); break;
            case OT_TABLE: pf(v, "[%s] TABLE\n", name); break;
            case OT_ARRAY: pf(v, "[%s] ARRAY\n", name); break;
            case OT_CLOSURE: pf(v, "[%s] CLOSURE\n", name); break;
            case OT_NATIVECLOSURE: pf(v, "[%s] NATIVECLOSURE\n", name); break;
            case OT_GENERATOR: pf(v, "[%s] GENERATOR\n", name); break;
            case OT_USERDATA: pf(v, "[%s] USERDATA\n", name); break;
            case OT_THREAD: pf(v, "[%s] THREAD\n", name); break;
            case OT_CLASS: pf(v, "[%s] CLASS\n", name); break;
            case OT_INSTANCE: pf(v, "[%s] INSTANCE\n", name); break;
            case OT_WEAKREF: pf(v, "[%s] WEAKREF\n", name); break;
            case OT_BOOL: pf(v, "[%s] %s\n", name, val.i ? "true" : "false"); break;
            default: break;
            }
        }
    }
}

static SQInteger aux_runtime_error(HSQUIRRELVM v) {
    SQPRINTFUNCTION pf = sq_geterrorfunc(v);
    if (!pf) return 0;
    const SQChar *msg = "unknown";
    if (sq_gettop(v) >= 2 && sq_gettype(v, 2) == OT_STRING) sq_getstring(v, 2, &msg);
    pf(v, "\nAN ERROR HAS OCCURED [%s]\n", msg);
    sqstd_printcallstack(v);
    return 0;
}

static void aux_compiler_error(HSQUIRRELVM v, const SQChar *desc, const SQChar *source, SQInteger line,
                               SQInteger column) {
    SQPRINTFUNCTION pf = sq_geterrorfunc(v);
    if (pf) pf(v, "%s line = (%lld) column = (%lld) : error %s\n", source, (long long)line, (long long)column, desc);
}

extern "C" void sqstd_seterrorhandlers(HSQUIRRELVM v) {
    sq_setcompilererrorhandler(v, aux_compiler_error);
    sq_newclosure(v, aux_runtime_error, 0);
    sq_seterrorhandler(v);
}

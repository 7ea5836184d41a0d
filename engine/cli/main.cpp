// holvin-sq: runs a Squirrel script file like the reference interpreter.
#include "squirrel.h"
#include "sqstdaux.h"
#include "sqstdblob.h"
#include "sqstdio.h"
#include "sqstdmath.h"
#include "sqstdstring.h"
#include "sqstdsystem.h"
#include <cstdarg>
#include <cstdio>

static void print_out(HSQUIRRELVM, const SQChar *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vfprintf(stdout, fmt, ap);
    va_end(ap);
}

static void print_err(HSQUIRRELVM, const SQChar *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vfprintf(stderr, fmt, ap);
    va_end(ap);
}

int main(int argc, char **argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s FILE.nut [ARGUMENT...]\n", argv[0]);
        return 1;
    }
    HSQUIRRELVM v = sq_open(1024);
    if (!v) {
        fprintf(stderr, "cannot create the script engine\n");
        return 1;
    }
    sq_setprintfunc(v, print_out, print_err);
    sq_pushroottable(v);
    sqstd_register_bloblib(v);
    sqstd_register_iolib(v);
    sqstd_register_systemlib(v);
    sqstd_register_mathlib(v);
    sqstd_register_stringlib(v);
    sq_pop(v, 1);
    sqstd_seterrorhandlers(v);
    int rc = 0;
    if (SQ_FAILED(sqstd_loadfile(v, argv[1], SQTrue))) {
        const SQChar *err = "unknown";
        sq_getlasterror(v);
        sq_getstring(v, -1, &err);
        printf("Error [%s]\n", err);
        rc = 254;
    } else {
        // the words after the file name reach the script as strings in vargv
        sq_pushroottable(v);
        for (int k = 2; k < argc; ++k) sq_pushstring(v, argv[k], -1);
        if (SQ_SUCCEEDED(sq_call(v, argc - 1, SQTrue, SQTrue))) {
            SQInteger r;
            if (sq_gettype(v, -1) == OT_INTEGER && SQ_SUCCEEDED(sq_getinteger(v, -1, &r))) rc = (int)(r & 0xFF);
        }
    }
    fflush(stdout);
    sq_close(v);
    return rc;
}

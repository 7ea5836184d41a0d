/* The I/O library of the Holvin Squirrel engine: the file class, the
 * stdin/stdout/stderr objects and the loadfile/dofile/writeclosuretofile
 * functions. */
#ifndef HOLVIN_SQSTDIO_H
#define HOLVIN_SQSTDIO_H

#include "squirrel.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Registers the I/O library in the table at the top of the stack. */
SQUIRREL_API SQRESULT sqstd_register_iolib(HSQUIRRELVM v);
/* Compiles a script file (or loads a serialized closure) and pushes it. */
SQUIRREL_API SQRESULT sqstd_loadfile(HSQUIRRELVM v, const SQChar *filename, SQBool printerror);
/* Loads a file and calls it with the value at the top of the stack as `this`;
 * with retval the script's result is pushed. */
SQUIRREL_API SQRESULT sqstd_dofile(HSQUIRRELVM v, const SQChar *filename, SQBool retval, SQBool printerror);
/* Serializes the closure at the top of the stack into a file. */
SQUIRREL_API SQRESULT sqstd_writeclosuretofile(HSQUIRRELVM v, const SQChar *filename);

#ifdef __cplusplus
}
#endif

#endif

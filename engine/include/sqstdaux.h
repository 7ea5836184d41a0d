/* Standard compile and runtime error handlers of the Holvin Squirrel engine. */
#ifndef HOLVIN_SQSTDAUX_H
#define HOLVIN_SQSTDAUX_H

#include "squirrel.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Installs the compiler error handler and the runtime error handler; both
 * report through the VM's error function (see sq_setprintfunc). */
SQUIRREL_API void sqstd_seterrorhandlers(HSQUIRRELVM v);
/* Prints the call stack and the locals of the innermost frames. */
SQUIRREL_API void sqstd_printcallstack(HSQUIRRELVM v);

#ifdef __cplusplus
}
#endif

#endif

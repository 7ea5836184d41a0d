/* The string library of the Holvin Squirrel engine: format, strip, lstrip,
 * rstrip, split, escape, startswith, endswith and the regexp class. */
#ifndef HOLVIN_SQSTDSTRING_H
#define HOLVIN_SQSTDSTRING_H

#include "squirrel.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Formats like the script function format(): the format string is at
 * `formatidx`, its arguments follow it on the stack. The result lives in the
 * VM's scratch pad until the next call that uses it. */
SQUIRREL_API SQRESULT sqstd_format(HSQUIRRELVM v, SQInteger formatidx, SQInteger *outlen, SQChar **output);
/* Registers the string library in the table at the top of the stack. */
SQUIRREL_API SQInteger sqstd_register_stringlib(HSQUIRRELVM v);

#ifdef __cplusplus
}
#endif

#endif

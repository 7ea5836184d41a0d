/* The system library of the Holvin Squirrel engine: getenv, system, clock,
 * time, date, remove and rename. */
#ifndef HOLVIN_SQSTDSYSTEM_H
#define HOLVIN_SQSTDSYSTEM_H

#include "squirrel.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Registers the system library in the table at the top of the stack. */
SQUIRREL_API SQInteger sqstd_register_systemlib(HSQUIRRELVM v);

#ifdef __cplusplus
}
#endif

#endif

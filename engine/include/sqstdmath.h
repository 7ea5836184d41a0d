/* The math library of the Holvin Squirrel engine. */
#ifndef HOLVIN_SQSTDMATH_H
#define HOLVIN_SQSTDMATH_H

#include "squirrel.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Registers sqrt, sin, ..., rand, srand, abs, PI and RAND_MAX in the table at
 * the top of the stack. */
SQUIRREL_API SQRESULT sqstd_register_mathlib(HSQUIRRELVM v);

#ifdef __cplusplus
}
#endif

#endif

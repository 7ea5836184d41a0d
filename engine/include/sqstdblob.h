/* The blob library of the Holvin Squirrel engine: the blob class (a growable
 * byte buffer that is also a stream) and the byte-order helpers casti2f,
 * castf2i, swap2, swap4 and swapfloat. */
#ifndef HOLVIN_SQSTDBLOB_H
#define HOLVIN_SQSTDBLOB_H

#include "squirrel.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Creates a zero-filled blob of `size` bytes, pushes it and returns its bytes
 * (NULL, with nothing pushed, when the blob library is not registered). */
SQUIRREL_API SQUserPointer sqstd_createblob(HSQUIRRELVM v, SQInteger size);
/* The bytes and the size of the blob at idx. */
SQUIRREL_API SQRESULT sqstd_getblob(HSQUIRRELVM v, SQInteger idx, SQUserPointer *ptr);
SQUIRREL_API SQInteger sqstd_getblobsize(HSQUIRRELVM v, SQInteger idx);
/* Registers the blob library in the table at the top of the stack. */
SQUIRREL_API SQRESULT sqstd_register_bloblib(HSQUIRRELVM v);

#ifdef __cplusplus
}
#endif

#endif

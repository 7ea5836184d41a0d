// Compiled script files kept for the rest of the process.
//
// A program that opens a fresh VM for every task loads, and so compiles, the
// same script files again and again. What a successful compile of a file
// produced is kept here in the form writeclosure writes (its strings in a
// list of their own, each once, with its hash), keyed by the file's source
// name, its bytes, and the constant table it was compiled
// against (a const or enum declared earlier changes what a name compiles
// to). The consts and enums the file declares are kept in the order it
// declared them and declared again on a hit, so the VM is left as compiling
// would have left it. A compile that fails is never kept: it fails, and
// reports, every time.
#pragma once
#include "sq_state.h"

// Pushes a closure of `src` (the bytes of the file called `name`), read
// from the cache when the same bytes were compiled before against an equal
// constant table, compiled (and kept) otherwise; results and errors as
// sq_compilebuffer's.
SQRESULT compile_file_cached(SQVM *v, const char *name, const char *src, size_t len, SQBool printerror);

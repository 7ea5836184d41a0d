// Fuzz entry: the input is compiled as a script and run with a budget.
// The I/O library is left out so that inputs cannot touch the file system.
#include "squirrel.h"
#include "sqstdaux.h"

#include <cstddef>
#include <cstdint>

static void discard(HSQUIRRELVM, const SQChar *, ...) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    HSQUIRRELVM v = sq_open(1024);
    if (!v) return 0;
    sq_setprintfunc(v, discard, discard);
    sq_setmemorylimit(v, 64 << 20);
    sq_setinstructionlimit(v, 200000);
    sq_pushroottable(v);
    sqstd_seterrorhandlers(v);
    if (SQ_SUCCEEDED(sq_compilebuffer(v, reinterpret_cast<const SQChar *>(data), (SQInteger)size, "fuzz.nut",
                                      SQTrue))) {
        sq_pushroottable(v);
        sq_call(v, 1, SQFalse, SQTrue);
        sq_pop(v, 1);
    }
    sq_collectgarbage(v);
    sq_pop(v, 1);
    sq_close(v);
    return 0;
}

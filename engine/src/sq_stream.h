// Streams: the byte-stream interface shared by the file and blob classes, the
// script class `stream` that carries their common methods, and the helper the
// libraries use to register functions from a table.
#ifndef HOLVIN_SQ_STREAM_H
#define HOLVIN_SQ_STREAM_H

#include "squirrel.h"
#include "sq_baselib.h"

namespace sqlib {

enum class SeekOrigin { Begin, Current, End };

// An instance of a stream class holds a Stream* as its user pointer.
class Stream {
public:
    virtual ~Stream() = default;
    virtual bool valid() const = 0;
    // Both return the number of bytes moved (0 or less on failure).
    virtual SQInteger read(void *dst, SQInteger size) = 0;
    virtual SQInteger write(const void *src, SQInteger size) = 0;
    // 0 on success, like the C library.
    virtual int flush() = 0;
    virtual int seek(SQInteger offset, SeekOrigin origin) = 0;
    virtual SQInteger tell() = 0;
    virtual SQInteger length() = 0;
    virtual bool atEnd() = 0;
};

// Type tags: every stream class derives from the class tagged kStreamTag.
extern const char kStreamTag[];
extern const char kFileTag[];
extern const char kBlobTag[];

// The libraries' function tables end with an entry whose name is null.
using LibFunction = NativeDef;

// Adds the functions (up to the entry with a null name) as slots of the
// table or class at the top of the stack; `named` gives each closure its
// name for call stacks.
void register_functions(HSQUIRRELVM v, const LibFunction *fns, bool named = true);

// Declares the stream class `name` (kept in the registry under `regname`)
// with `methods`, derived from the common stream class, and adds it and the
// `globals` to the table at the top of the stack. The common class is
// created on first use and published in the root table as `stream`.
SQRESULT declare_stream_class(HSQUIRRELVM v, const char *name, const char *tag, const char *regname,
                              const LibFunction *methods, const LibFunction *globals);

// The Stream of the instance at idx when its class derives from `tag`.
Stream *stream_at(HSQUIRRELVM v, SQInteger idx, const char *tag);

} // namespace sqlib

#endif

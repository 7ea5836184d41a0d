// The common stream class: readblob, readn, writeblob, writen, seek, tell,
// len, eos and flush work on any Stream.
#include "sq_stream.h"
#include "sqstdblob.h"
#include "sq_baselib.h"
#include <cstdint>
#include <cstring>
#include <vector>

namespace sqlib {

const char kStreamTag[] = "holvin.stream";
const char kFileTag[] = "holvin.stream.file";
const char kBlobTag[] = "holvin.stream.blob";

Stream *stream_at(HSQUIRRELVM v, SQInteger idx, const char *tag) {
    SQUserPointer p = nullptr;
    if (SQ_FAILED(sq_getinstanceup(v, idx, &p, (SQUserPointer)tag))) return nullptr;
    return static_cast<Stream *>(p);
}

namespace {

// Adds the functions as slots of target (a table or a class); throws as the
// new slot operator does.
void add_functions(SQVM *v, const Value &target, const LibFunction *fns, bool named) {
    SharedState *ss = v->shared;
    if (target.type == OT_CLASS) {
        size_t n = 0;
        while (fns[n].name.text) ++n;
        target.cls->methods.reserve(target.cls->methods.size() + n);
    }
    for (const LibFunction *f = fns; f->name.text; ++f) {
        const Value key = str_value(ss, f->name); // interned once: also the closure's name
        v->newSlot(target, key, make_native(ss, *f, named ? key : Value()), Value(), false, false);
    }
}

} // namespace

void register_functions(HSQUIRRELVM v, const LibFunction *fns, bool named) {
    try {
        add_functions(v, v->at(-1), fns, named);
    } catch (SQThrow &) {
        // a class already instantiated takes no members: the rest are left out
    } catch (std::bad_alloc &) {
    }
}

namespace {

// Fetches the stream of `this` or raises the error a script sees.
#define STREAM_SELF()                                                                                                  \
    SQUserPointer up_ = nullptr;                                                                                       \
    if (SQ_FAILED(sq_getinstanceup(v, 1, &up_, (SQUserPointer)kStreamTag)))                                            \
        return sq_throwerror(v, "invalid type tag");                                                                   \
    Stream *self = static_cast<Stream *>(up_);                                                                         \
    if (!self || !self->valid()) return sq_throwerror(v, "the stream is invalid");

SQInteger stream_readblob(HSQUIRRELVM v) {
    STREAM_SELF();
    SQInteger size = 0;
    sq_getinteger(v, 2, &size);
    // the request is limited by the stream's length, not what is left of it
    SQInteger len = self->length();
    if (size > len) size = len;
    if (size <= 0) return sq_throwerror(v, "no data left to read");
    std::vector<unsigned char> buf((size_t)size);
    SQInteger got = self->read(buf.data(), size);
    if (got <= 0) return sq_throwerror(v, "no data left to read");
    SQUserPointer dst = sqstd_createblob(v, got);
    if (!dst) return sq_throwerror(v, "the blob library is not available");
    memcpy(dst, buf.data(), (size_t)got);
    return 1;
}

template <typename T> bool read_value(Stream *s, T &out) {
    return s->read(&out, (SQInteger)sizeof out) == (SQInteger)sizeof out;
}

SQInteger stream_readn(HSQUIRRELVM v) {
    STREAM_SELF();
    SQInteger fmt = 0;
    sq_getinteger(v, 2, &fmt);
    bool ok = false;
    switch (fmt) {
    case 'l': { int64_t x; if ((ok = read_value(self, x))) sq_pushinteger(v, (SQInteger)x); break; }
    case 'i': { int32_t x; if ((ok = read_value(self, x))) sq_pushinteger(v, x); break; }
    case 's': { int16_t x; if ((ok = read_value(self, x))) sq_pushinteger(v, x); break; }
    case 'w': { uint16_t x; if ((ok = read_value(self, x))) sq_pushinteger(v, x); break; }
    case 'c': { int8_t x; if ((ok = read_value(self, x))) sq_pushinteger(v, x); break; }
    case 'b': { uint8_t x; if ((ok = read_value(self, x))) sq_pushinteger(v, x); break; }
    case 'f': { float x; if ((ok = read_value(self, x))) sq_pushfloat(v, (SQFloat)x); break; }
    case 'd': { double x; if ((ok = read_value(self, x))) sq_pushfloat(v, (SQFloat)x); break; }
    default: return sq_throwerror(v, "invalid format");
    }
    if (!ok) return sq_throwerror(v, "io error");
    return 1;
}

SQInteger stream_writeblob(HSQUIRRELVM v) {
    STREAM_SELF();
    SQUserPointer data = nullptr;
    if (SQ_FAILED(sqstd_getblob(v, 2, &data))) return sq_throwerror(v, "invalid parameter");
    SQInteger size = sqstd_getblobsize(v, 2);
    if (self->write(data, size) != size) return sq_throwerror(v, "io error");
    sq_pushinteger(v, size);
    return 1;
}

template <typename T> void write_value(Stream *s, T x) { s->write(&x, (SQInteger)sizeof x); }

SQInteger stream_writen(HSQUIRRELVM v) {
    STREAM_SELF();
    SQInteger fmt = 0, i = 0;
    SQFloat f = 0;
    sq_getinteger(v, 3, &fmt);
    switch (fmt) {
    case 'l': sq_getinteger(v, 2, &i); write_value<int64_t>(self, (int64_t)i); break;
    case 'i': sq_getinteger(v, 2, &i); write_value<int32_t>(self, (int32_t)i); break;
    case 's': sq_getinteger(v, 2, &i); write_value<int16_t>(self, (int16_t)i); break;
    case 'w': sq_getinteger(v, 2, &i); write_value<uint16_t>(self, (uint16_t)i); break;
    case 'c': sq_getinteger(v, 2, &i); write_value<int8_t>(self, (int8_t)i); break;
    case 'b': sq_getinteger(v, 2, &i); write_value<uint8_t>(self, (uint8_t)i); break;
    case 'f': sq_getfloat(v, 2, &f); write_value<float>(self, (float)f); break;
    case 'd': sq_getfloat(v, 2, &f); write_value<double>(self, (double)f); break;
    default: return sq_throwerror(v, "invalid format");
    }
    return 0;
}

SQInteger stream_seek(HSQUIRRELVM v) {
    STREAM_SELF();
    SQInteger offset = 0;
    sq_getinteger(v, 2, &offset);
    SeekOrigin origin = SeekOrigin::Begin;
    if (sq_gettop(v) > 2) {
        SQInteger o = 0;
        sq_getinteger(v, 3, &o);
        switch (o) {
        case 'b': origin = SeekOrigin::Begin; break;
        case 'c': origin = SeekOrigin::Current; break;
        case 'e': origin = SeekOrigin::End; break;
        default: return sq_throwerror(v, "invalid origin");
        }
    }
    sq_pushinteger(v, self->seek(offset, origin));
    return 1;
}

SQInteger stream_tell(HSQUIRRELVM v) {
    STREAM_SELF();
    sq_pushinteger(v, self->tell());
    return 1;
}

SQInteger stream_len(HSQUIRRELVM v) {
    STREAM_SELF();
    sq_pushinteger(v, self->length());
    return 1;
}

SQInteger stream_flush(HSQUIRRELVM v) {
    STREAM_SELF();
    if (self->flush() == 0)
        sq_pushinteger(v, 1);
    else
        sq_pushnull(v);
    return 1;
}

SQInteger stream_eos(HSQUIRRELVM v) {
    STREAM_SELF();
    if (self->atEnd())
        sq_pushinteger(v, 1);
    else
        sq_pushnull(v);
    return 1;
}

SQInteger stream_cloned(HSQUIRRELVM v) { return sq_throwerror(v, "this object cannot be cloned"); }

const LibFunction kStreamMethods[] = {{"readblob", stream_readblob, 2, "xn"},
                                      {"readn", stream_readn, 2, "xn"},
                                      {"writeblob", stream_writeblob, -2, "xx"},
                                      {"writen", stream_writen, 3, "xnn"},
                                      {"seek", stream_seek, -2, "xnn"},
                                      {"tell", stream_tell, 1, "x"},
                                      {"len", stream_len, 1, "x"},
                                      {"eos", stream_eos, 1, "x"},
                                      {"flush", stream_flush, 1, "x"},
                                      {"_cloned", stream_cloned, 0, nullptr},
                                      {nullptr, nullptr, 0, nullptr}};

constexpr StaticName kStreamRegName = "std_stream";

// The common stream class, from the registry; made the first time, and then
// also published in the root table as `stream`.
Value stream_class(SQVM *v) {
    SharedState *ss = v->shared;
    const Value key = str_value(ss, kStreamRegName);
    Value cls;
    if (ss->registry.t->get(key, cls)) return cls;
    cls = Value(class_new(ss, nullptr), OT_CLASS);
    cls.cls->typetag = (SQUserPointer)kStreamTag;
    // the common methods carry no closure names, as scripts have always seen them
    add_functions(v, cls, kStreamMethods, false);
    v->newSlot(ss->registry, key, cls, Value(), false, false);
    static constexpr StaticName rootName = "stream";
    v->newSlot(v->roottable, str_value(ss, rootName), cls, Value(), false, false);
    return cls;
}

} // namespace

SQRESULT declare_stream_class(HSQUIRRELVM v, const char *name, const char *tag, const char *regname,
                              const LibFunction *methods, const LibFunction *globals) {
    if (sq_gettop(v) < 1 || sq_gettype(v, -1) != OT_TABLE) return sq_throwerror(v, "table expected");
    SharedState *ss = v->shared;
    const Value target = v->at(-1);
    try {
        Value base = stream_class(v);
        if (base.type != OT_CLASS) return sq_throwerror(v, "the stream class is missing");
        Value cls(class_new(ss, base.cls), OT_CLASS);
        cls.cls->typetag = (SQUserPointer)tag;
        add_functions(v, cls, methods, true);
        v->newSlot(ss->registry, str_value(ss, regname), cls, Value(), false, false);
        add_functions(v, target, globals, true);
        v->newSlot(target, str_value(ss, name), cls, Value(), false, false);
    } catch (SQThrow &) {
        return SQ_ERROR;
    } catch (std::bad_alloc &) {
        return sq_throwerror(v, "not enough memory");
    }
    return SQ_OK;
}

} // namespace sqlib

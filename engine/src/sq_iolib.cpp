// I/O library: the file class, the standard streams and script loading.
#include "sqstdio.h"
#include "sq_baselib.h"
#include "sq_state.h"
#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct FileHandle {
    FILE *f;
    bool owns;
};

const char *kFileTag = "holvin.file";

FileHandle *self_file(HSQUIRRELVM v) {
    SQUserPointer p = nullptr;
    if (SQ_FAILED(sq_getinstanceup(v, 1, &p, (SQUserPointer)kFileTag)) || !p) return nullptr;
    return static_cast<FileHandle *>(p);
}

SQInteger file_release(SQUserPointer p, SQInteger) {
    FileHandle *h = static_cast<FileHandle *>(p);
    if (h) {
        if (h->owns && h->f) fclose(h->f);
        delete h;
    }
    return 1;
}

SQInteger file_constructor(HSQUIRRELVM v) {
    const SQChar *path, *mode = "r";
    if (sq_gettop(v) >= 2 && sq_gettype(v, 2) == OT_USERPOINTER) {
        // wraps an existing stream (stdin/stdout/stderr)
        SQUserPointer p;
        sq_getuserpointer(v, 2, &p);
        FileHandle *h = new FileHandle{static_cast<FILE *>(p), false};
        sq_setinstanceup(v, 1, h);
        sq_setreleasehook(v, 1, file_release);
        return 0;
    }
    if (SQ_FAILED(sq_getstring(v, 2, &path))) return sq_throwerror(v, "wrong parameter");
    if (sq_gettop(v) >= 3) sq_getstring(v, 3, &mode);
    // only the fopen mode letters are accepted
    for (const char *m = mode; *m; ++m)
        if (!strchr("rwab+", *m)) return sq_throwerror(v, "invalid mode");
    FILE *f = fopen(path, mode);
    if (!f) return sq_throwerror(v, "cannot open file");
    FileHandle *h = new FileHandle{f, true};
    sq_setinstanceup(v, 1, h);
    sq_setreleasehook(v, 1, file_release);
    return 0;
}

SQInteger file_typeof(HSQUIRRELVM v) {
    sq_pushstring(v, "file", -1);
    return 1;
}

#define GET_FILE()                                                                                                     \
    FileHandle *h = self_file(v);                                                                                      \
    if (!h || !h->f) return sq_throwerror(v, "the stream is invalid");

SQInteger file_close(HSQUIRRELVM v) {
    GET_FILE();
    if (h->owns) fclose(h->f);
    h->f = nullptr;
    return 0;
}

SQInteger file_eos(HSQUIRRELVM v) {
    GET_FILE();
    int c = fgetc(h->f);
    if (c == EOF) {
        sq_pushinteger(v, 1);
        return 1;
    }
    ungetc(c, h->f);
    return 0;
}

SQInteger file_flush(HSQUIRRELVM v) {
    GET_FILE();
    if (fflush(h->f) == 0) {
        sq_pushinteger(v, 1);
        return 1;
    }
    return sq_throwerror(v, "flush() failed");
}

SQInteger file_tell(HSQUIRRELVM v) {
    GET_FILE();
    long p = ftell(h->f);
    if (p < 0) return sq_throwerror(v, "io error");
    sq_pushinteger(v, p);
    return 1;
}

SQInteger file_len(HSQUIRRELVM v) {
    GET_FILE();
    long cur = ftell(h->f);
    if (cur < 0 || fseek(h->f, 0, SEEK_END) != 0) return sq_throwerror(v, "io error");
    long end = ftell(h->f);
    fseek(h->f, cur, SEEK_SET);
    sq_pushinteger(v, end);
    return 1;
}

SQInteger file_seek(HSQUIRRELVM v) {
    GET_FILE();
    SQInteger off;
    sq_getinteger(v, 2, &off);
    int origin = SEEK_SET;
    if (sq_gettop(v) >= 3) {
        SQInteger o;
        sq_getinteger(v, 3, &o);
        switch (o) {
        case 'b': origin = SEEK_SET; break;
        case 'c': origin = SEEK_CUR; break;
        case 'e': origin = SEEK_END; break;
        default: return sq_throwerror(v, "invalid origin");
        }
    }
    if (fseek(h->f, (long)off, origin) != 0) return sq_throwerror(v, "seek failed");
    return 0;
}

SQInteger file_readn(HSQUIRRELVM v) {
    GET_FILE();
    SQInteger fmt;
    sq_getinteger(v, 2, &fmt);
    size_t size;
    switch (fmt) {
    case 'l': size = 8; break;
    case 'i': size = 4; break;
    case 's': case 'w': size = 2; break;
    case 'c': case 'b': size = 1; break;
    case 'f': size = 4; break;
    case 'd': size = 8; break;
    default: return sq_throwerror(v, "invalid format");
    }
    unsigned char buf[8];
    if (fread(buf, 1, size, h->f) != size) return sq_throwerror(v, "io error");
    switch (fmt) {
    case 'l': {
        int64_t x;
        memcpy(&x, buf, 8);
        sq_pushinteger(v, x);
        break;
    }
    case 'i': {
        int32_t x;
        memcpy(&x, buf, 4);
        sq_pushinteger(v, x);
        break;
    }
    case 's': {
        int16_t x;
        memcpy(&x, buf, 2);
        sq_pushinteger(v, x);
        break;
    }
    case 'w': {
        uint16_t x;
        memcpy(&x, buf, 2);
        sq_pushinteger(v, x);
        break;
    }
    case 'c': sq_pushinteger(v, (signed char)buf[0]); break;
    case 'b': sq_pushinteger(v, buf[0]); break;
    case 'f': {
        float x;
        memcpy(&x, buf, 4);
        sq_pushfloat(v, x);
        break;
    }
    case 'd': {
        double x;
        memcpy(&x, buf, 8);
        sq_pushfloat(v, (SQFloat)x);
        break;
    }
    }
    return 1;
}

SQInteger file_writen(HSQUIRRELVM v) {
    GET_FILE();
    SQInteger fmt;
    sq_getinteger(v, 3, &fmt);
    SQInteger i = 0;
    SQFloat f = 0;
    if (sq_gettype(v, 2) == OT_FLOAT) {
        sq_getfloat(v, 2, &f);
        i = (SQInteger)f;
    } else {
        sq_getinteger(v, 2, &i);
        f = (SQFloat)i;
    }
    unsigned char buf[8];
    size_t size;
    switch (fmt) {
    case 'l': {
        int64_t x = i;
        memcpy(buf, &x, size = 8);
        break;
    }
    case 'i': {
        int32_t x = (int32_t)i;
        memcpy(buf, &x, size = 4);
        break;
    }
    case 's': case 'w': {
        uint16_t x = (uint16_t)i;
        memcpy(buf, &x, size = 2);
        break;
    }
    case 'c': case 'b': buf[0] = (unsigned char)i; size = 1; break;
    case 'f': memcpy(buf, &f, size = 4); break;
    case 'd': {
        double x = f;
        memcpy(buf, &x, size = 8);
        break;
    }
    default: return sq_throwerror(v, "invalid format");
    }
    if (fwrite(buf, 1, size, h->f) != size) return sq_throwerror(v, "io error");
    return 0;
}

// ---- script loading

bool read_all(const char *path, std::string &out) {
    FILE *f = fopen(path, "rb");
    if (!f) return false;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    fclose(f);
    return true;
}

struct MemReader {
    const std::string *s;
    size_t pos;
};

SQInteger mem_read(SQUserPointer up, SQUserPointer dst, SQInteger size) {
    MemReader *r = static_cast<MemReader *>(up);
    size_t n = (size_t)size;
    if (r->pos + n > r->s->size()) n = r->s->size() - r->pos;
    memcpy(dst, r->s->data() + r->pos, n);
    r->pos += n;
    return (SQInteger)n;
}

SQInteger file_write(SQUserPointer up, SQUserPointer src, SQInteger size) {
    return (SQInteger)fwrite(src, 1, (size_t)size, static_cast<FILE *>(up));
}

SQInteger io_loadfile(HSQUIRRELVM v) {
    const SQChar *path;
    sq_getstring(v, 2, &path);
    SQBool printerr = SQFalse;
    if (sq_gettop(v) >= 3) sq_tobool(v, 3, &printerr);
    if (SQ_FAILED(sqstd_loadfile(v, path, printerr))) return SQ_ERROR;
    return 1;
}

SQInteger io_dofile(HSQUIRRELVM v) {
    const SQChar *path;
    sq_getstring(v, 2, &path);
    SQBool printerr = SQFalse;
    if (sq_gettop(v) >= 3) sq_tobool(v, 3, &printerr);
    sq_push(v, 1); // this
    if (SQ_FAILED(sqstd_dofile(v, path, SQTrue, printerr))) return SQ_ERROR;
    return 1;
}

SQInteger io_writeclosuretofile(HSQUIRRELVM v) {
    const SQChar *path;
    sq_getstring(v, 2, &path);
    sq_push(v, 3);
    if (SQ_FAILED(sqstd_writeclosuretofile(v, path))) return SQ_ERROR;
    return 0;
}

void push_stream(HSQUIRRELVM v, const char *name, FILE *f) {
    // root[name] = file(<userpointer>)
    sq_pushstring(v, name, -1);
    sq_pushstring(v, "file", -1);
    sq_rawget(v, -3);
    sq_pushroottable(v);
    sq_pushuserpointer(v, f);
    sq_call(v, 2, SQTrue, SQFalse);
    sq_remove(v, -2);
    sq_newslot(v, -3, SQFalse);
}

} // namespace

extern "C" {

SQRESULT sqstd_loadfile(HSQUIRRELVM v, const SQChar *filename, SQBool printerror) {
    std::string src;
    if (!filename || !read_all(filename, src)) return sq_throwerror(v, "cannot open the file");
    if (src.size() >= 4 && memcmp(src.data(), "HSQB", 4) == 0) {
        MemReader r{&src, 0};
        return sq_readclosure(v, mem_read, &r);
    }
    size_t start = 0;
    if (src.size() >= 3 && (unsigned char)src[0] == 0xEF && (unsigned char)src[1] == 0xBB &&
        (unsigned char)src[2] == 0xBF)
        start = 3;
    return sq_compilebuffer(v, src.data() + start, (SQInteger)(src.size() - start), filename, printerror);
}

SQRESULT sqstd_dofile(HSQUIRRELVM v, const SQChar *filename, SQBool retval, SQBool printerror) {
    if (sq_gettop(v) < 1) return sq_throwerror(v, "dofile needs a this value on the stack");
    if (SQ_FAILED(sqstd_loadfile(v, filename, printerror))) return SQ_ERROR;
    sq_push(v, -2);
    if (SQ_FAILED(sq_call(v, 1, retval, SQTrue))) {
        sq_pop(v, 1);
        return SQ_ERROR;
    }
    sq_remove(v, retval ? -2 : -1);
    return SQ_OK;
}

SQRESULT sqstd_writeclosuretofile(HSQUIRRELVM v, const SQChar *filename) {
    FILE *f = fopen(filename, "wb");
    if (!f) return sq_throwerror(v, "cannot open the file");
    SQRESULT r = sq_writeclosure(v, file_write, f);
    if (fclose(f) != 0 && SQ_SUCCEEDED(r)) r = sq_throwerror(v, "io error");
    sq_pop(v, 1);
    return r;
}

SQRESULT sqstd_register_iolib(HSQUIRRELVM v) {
    if (sq_gettop(v) < 1 || sq_gettype(v, -1) != OT_TABLE) return sq_throwerror(v, "table expected");
    SQInteger top = sq_gettop(v);
    sq_pushstring(v, "file", -1);
    sq_newclass(v, SQFalse);
    sq_settypetag(v, -1, (SQUserPointer)kFileTag);
    struct M {
        const char *name;
        SQFUNCTION fn;
        SQInteger np;
        const char *mask;
    };
    static const M methods[] = {{"constructor", file_constructor, -2, "x"},
                                {"_typeof", file_typeof, 1, "x"},
                                {"close", file_close, 1, "x"},
                                {"eos", file_eos, 1, "x"},
                                {"flush", file_flush, 1, "x"},
                                {"tell", file_tell, 1, "x"},
                                {"len", file_len, 1, "x"},
                                {"seek", file_seek, -2, "xnn"},
                                {"readn", file_readn, 2, "xn"},
                                {"writen", file_writen, 3, "xnn"}};
    for (const M &m : methods) {
        sq_pushstring(v, m.name, -1);
        sq_newclosure(v, m.fn, 0);
        sq_setparamscheck(v, m.np, m.mask);
        sq_setnativeclosurename(v, -1, m.name);
        sq_newslot(v, -3, SQFalse);
    }
    sq_newslot(v, -3, SQFalse);
    struct G {
        const char *name;
        SQFUNCTION fn;
        SQInteger np;
        const char *mask;
    };
    static const G globals[] = {{"loadfile", io_loadfile, -2, ".sb"},
                                {"dofile", io_dofile, -2, ".sb"},
                                {"writeclosuretofile", io_writeclosuretofile, 3, ".sc"}};
    for (const G &g : globals) {
        sq_pushstring(v, g.name, -1);
        sq_newclosure(v, g.fn, 0);
        sq_setparamscheck(v, g.np, g.mask);
        sq_setnativeclosurename(v, -1, g.name);
        sq_newslot(v, -3, SQFalse);
    }
    push_stream(v, "stdin", stdin);
    push_stream(v, "stdout", stdout);
    push_stream(v, "stderr", stderr);
    sq_settop(v, top);
    return SQ_OK;
}

} // extern "C"

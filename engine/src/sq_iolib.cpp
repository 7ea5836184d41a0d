// I/O library: the file class, the standard streams and script loading.
#include "sqstdio.h"
#include "sq_baselib.h"
#include "sq_load_cache.h"
#include "sq_source_files.h"
#include "sq_state.h"
#include "sq_stream.h"
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using sqlib::LibFunction;
using sqlib::SeekOrigin;
using sqlib::Stream;

class FileStream : public Stream {
public:
    FileStream(FILE *f, bool owns) : f_(f), owns_(owns) {}
    ~FileStream() override { close(); }
    void close() {
        if (f_ && owns_) fclose(f_);
        if (owns_) f_ = nullptr;
        owns_ = false;
    }
    bool valid() const override { return f_ != nullptr; }
    SQInteger read(void *dst, SQInteger size) override { return (SQInteger)fread(dst, 1, (size_t)size, f_); }
    SQInteger write(const void *src, SQInteger size) override {
        return (SQInteger)fwrite(src, 1, (size_t)size, f_);
    }
    int flush() override { return fflush(f_); }
    int seek(SQInteger offset, SeekOrigin origin) override {
        int o = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
        return fseek(f_, (long)offset, o);
    }
    SQInteger tell() override { return (SQInteger)ftell(f_); }
    SQInteger length() override {
        long cur = ftell(f_);
        fseek(f_, 0, SEEK_END);
        long end = ftell(f_);
        fseek(f_, cur, SEEK_SET);
        return (SQInteger)end;
    }
    bool atEnd() override { return tell() == length(); }

private:
    FILE *f_;
    bool owns_;
};

SQInteger file_release(SQUserPointer p, SQInteger) {
    delete static_cast<Stream *>(p);
    return 1;
}

// file(path, mode) opens a file; file(userpointer, x) wraps a C stream, which
// is closed with the object unless x is null.
SQInteger file_constructor(HSQUIRRELVM v) {
    FILE *f = nullptr;
    bool owns = true;
    if (sq_gettype(v, 2) == OT_STRING && sq_gettype(v, 3) == OT_STRING) {
        const SQChar *path, *mode;
        sq_getstring(v, 2, &path);
        sq_getstring(v, 3, &mode);
        f = fopen(path, mode);
        if (!f) return sq_throwerror(v, "cannot open file");
    } else if (sq_gettype(v, 2) == OT_USERPOINTER) {
        owns = sq_gettype(v, 3) != OT_NULL;
        SQUserPointer p;
        sq_getuserpointer(v, 2, &p);
        f = static_cast<FILE *>(p);
    } else {
        return sq_throwerror(v, "wrong parameter");
    }
    Stream *s = new FileStream(f, owns);
    sq_setinstanceup(v, 1, s);
    sq_setreleasehook(v, 1, file_release);
    return 0;
}

SQInteger file_typeof(HSQUIRRELVM v) {
    sq_pushstring(v, "file", -1);
    return 1;
}

SQInteger file_close(HSQUIRRELVM v) {
    if (Stream *s = sqlib::stream_at(v, 1, sqlib::kFileTag)) static_cast<FileStream *>(s)->close();
    return 0;
}

// ---- script loading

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

// target[name] = file(<f>, null), made as that call makes it: the stream is
// not owned, closing it leaves the process's stream open.
void add_stream(SQVM *v, const Value &target, ClassObj *cls, const StaticName &name, FILE *f) {
    Value iv(instance_new(v->shared, cls), OT_INSTANCE);
    iv.ins->up = new FileStream(f, false);
    iv.ins->hook = file_release;
    v->newSlot(target, str_value(v->shared, name), iv, Value(), false, false);
}

} // namespace

extern "C" {

SQRESULT sqstd_loadfile(HSQUIRRELVM v, const SQChar *filename, SQBool printerror) {
    std::string src;
    if (!filename || !read_source_file(filename, src)) return sq_throwerror(v, "cannot open the file");
    if (src.size() >= 4 && memcmp(src.data(), "HSQB", 4) == 0) {
        MemReader r{&src, 0};
        return sq_readclosure(v, mem_read, &r);
    }
    size_t start = 0;
    if (src.size() >= 3 && (unsigned char)src[0] == 0xEF && (unsigned char)src[1] == 0xBB &&
        (unsigned char)src[2] == 0xBF)
        start = 3;
    return compile_file_cached(v, filename, src.data() + start, src.size() - start, printerror);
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
    static const LibFunction methods[] = {{"constructor", file_constructor, 3, "x"},
                                          {"_typeof", file_typeof, 1, "x"},
                                          {"close", file_close, 1, "x"},
                                          {nullptr, nullptr, 0, nullptr}};
    static const LibFunction globals[] = {{"loadfile", io_loadfile, -2, ".sb"},
                                          {"dofile", io_dofile, -2, ".sb"},
                                          {"writeclosuretofile", io_writeclosuretofile, 3, ".sc"},
                                          {nullptr, nullptr, 0, nullptr}};
    SQInteger top = sq_gettop(v);
    if (SQ_FAILED(sqlib::declare_stream_class(v, "file", sqlib::kFileTag, "std_file", methods, globals)))
        return SQ_ERROR;
    static constexpr StaticName fileName = "file", outName = "stdout", inName = "stdin", errName = "stderr";
    const Value target = v->at(-1);
    Value cls;
    if (!v->get(target, str_value(v->shared, fileName), cls, true, false) || cls.type != OT_CLASS)
        return sq_throwerror(v, "the file class is missing");
    try {
        add_stream(v, target, cls.cls, outName, stdout);
        add_stream(v, target, cls.cls, inName, stdin);
        add_stream(v, target, cls.cls, errName, stderr);
    } catch (SQThrow &) {
        sq_settop(v, top);
        return SQ_ERROR;
    } catch (std::bad_alloc &) {
        sq_settop(v, top);
        return sq_throwerror(v, "not enough memory");
    }
    sq_settop(v, top);
    return SQ_OK;
}

} // extern "C"

// The blob library: a byte buffer that grows as it is written, indexed like an
// array of bytes and read and written like any other stream.
#include "sq_stream.h"
#include "sqstdblob.h"
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using sqlib::LibFunction;
using sqlib::SeekOrigin;
using sqlib::Stream;

class Blob : public Stream {
public:
    explicit Blob(SQInteger size) : bytes_((size_t)size, 0), size_(size) {}
    bool valid() const override { return true; }
    SQInteger read(void *dst, SQInteger size) override {
        SQInteger n = size;
        if (pos_ + size > size_) {
            if (size_ - pos_ <= 0) return 0;
            n = size_ - pos_;
        }
        if (n > 0) memcpy(dst, bytes_.data() + pos_, (size_t)n);
        pos_ += n;
        return n;
    }
    SQInteger write(const void *src, SQInteger size) override {
        if (size <= 0) return 0;
        if (pos_ + size > size_) grow(pos_ + size - size_);
        memcpy(bytes_.data() + pos_, src, (size_t)size);
        pos_ += size;
        return size;
    }
    int flush() override { return 0; }
    int seek(SQInteger offset, SeekOrigin origin) override {
        SQInteger base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? pos_ : size_;
        SQInteger to = base + offset;
        if (to < 0 || to > size_) return -1;
        pos_ = to;
        return 0;
    }
    SQInteger tell() override { return pos_; }
    SQInteger length() override { return size_; }
    bool atEnd() override { return pos_ == size_; }

    unsigned char *data() { return bytes_.data(); }
    // Changes the capacity; the size and the position shrink with it.
    void resize(SQInteger n) {
        bytes_.resize((size_t)n, 0);
        if (size_ > n) size_ = n;
        if (pos_ > n) pos_ = n;
    }

private:
    // Writing past the end doubles the capacity when that is enough.
    void grow(SQInteger extra) {
        SQInteger capacity = (SQInteger)bytes_.size();
        if (size_ + extra > capacity) resize(size_ + extra > size_ * 2 ? size_ + extra : size_ * 2);
        size_ += extra;
    }

    std::vector<unsigned char> bytes_; // its size is the capacity
    SQInteger size_;
    SQInteger pos_ = 0;
};

Blob *blob_at(HSQUIRRELVM v, SQInteger idx) {
    return static_cast<Blob *>(sqlib::stream_at(v, idx, sqlib::kBlobTag));
}

#define BLOB_SELF()                                                                                                    \
    Blob *self = blob_at(v, 1);                                                                                        \
    if (!self) return sq_throwerror(v, "invalid type tag");

SQInteger blob_release(SQUserPointer p, SQInteger) {
    delete static_cast<Stream *>(p);
    return 1;
}

// A blob's size is limited to what a script can index.
const SQInteger kMaxBlob = (SQInteger)1 << 31;

SQInteger blob_constructor(HSQUIRRELVM v) {
    SQInteger size = 0;
    if (sq_gettop(v) == 2) sq_getinteger(v, 2, &size);
    if (size < 0) return sq_throwerror(v, "cannot create blob with negative size");
    if (size > kMaxBlob) return sq_throwerror(v, "cannot create blob");
    Stream *b = new Blob(size);
    sq_setinstanceup(v, 1, b);
    sq_setreleasehook(v, 1, blob_release);
    return 0;
}

SQInteger blob_resize(HSQUIRRELVM v) {
    BLOB_SELF();
    SQInteger size = 0;
    sq_getinteger(v, 2, &size);
    if (size < 0 || size > kMaxBlob) return sq_throwerror(v, "resize failed");
    self->resize(size);
    return 0;
}

uint32_t swap32(uint32_t x) { return (x >> 24) | ((x >> 8) & 0xFF00) | ((x << 8) & 0xFF0000) | (x << 24); }

SQInteger blob_swap4(HSQUIRRELVM v) {
    BLOB_SELF();
    unsigned char *p = self->data();
    for (SQInteger i = 0; i + 4 <= self->length(); i += 4) {
        uint32_t x;
        memcpy(&x, p + i, 4);
        x = swap32(x);
        memcpy(p + i, &x, 4);
    }
    return 0;
}

SQInteger blob_swap2(HSQUIRRELVM v) {
    BLOB_SELF();
    unsigned char *p = self->data();
    for (SQInteger i = 0; i + 2 <= self->length(); i += 2) std::swap(p[i], p[i + 1]);
    return 0;
}

SQInteger blob_set(HSQUIRRELVM v) {
    BLOB_SELF();
    SQInteger idx = 0, val = 0;
    sq_getinteger(v, 2, &idx);
    sq_getinteger(v, 3, &val);
    if (idx < 0 || idx >= self->length()) return sq_throwerror(v, "index out of range");
    self->data()[idx] = (unsigned char)val;
    sq_push(v, 3);
    return 1;
}

SQInteger blob_get(HSQUIRRELVM v) {
    BLOB_SELF();
    SQInteger idx = 0;
    sq_getinteger(v, 2, &idx);
    if (idx < 0 || idx >= self->length()) return sq_throwerror(v, "index out of range");
    sq_pushinteger(v, self->data()[idx]);
    return 1;
}

SQInteger blob_nexti(HSQUIRRELVM v) {
    BLOB_SELF();
    if (sq_gettype(v, 2) == OT_NULL) {
        sq_pushinteger(v, 0);
        return 1;
    }
    SQInteger idx = 0;
    if (SQ_FAILED(sq_getinteger(v, 2, &idx))) return sq_throwerror(v, "internal error (_nexti) wrong argument type");
    if (idx + 1 < self->length())
        sq_pushinteger(v, idx + 1);
    else
        sq_pushnull(v);
    return 1;
}

SQInteger blob_typeof(HSQUIRRELVM v) {
    sq_pushstring(v, "blob", -1);
    return 1;
}

SQInteger blob_cloned(HSQUIRRELVM v) {
    Blob *other = blob_at(v, 2);
    if (!other) return SQ_ERROR;
    Blob *copy = new Blob(other->length());
    if (other->length() > 0) memcpy(copy->data(), other->data(), (size_t)other->length());
    sq_setinstanceup(v, 1, static_cast<Stream *>(copy));
    sq_setreleasehook(v, 1, blob_release);
    return 0;
}

// ---- byte-order helpers

SQInteger g_casti2f(HSQUIRRELVM v) {
    SQInteger i = 0;
    sq_getinteger(v, 2, &i);
    // the float's bits are the integer's low bits (little-endian host)
    SQFloat f;
    memcpy(&f, &i, sizeof f);
    sq_pushfloat(v, f);
    return 1;
}

SQInteger g_castf2i(HSQUIRRELVM v) {
    SQFloat f = 0;
    sq_getfloat(v, 2, &f);
    // the float's bits in the integer's low bits, the rest zero
    SQInteger i = 0;
    memcpy(&i, &f, sizeof f);
    sq_pushinteger(v, i);
    return 1;
}

SQInteger g_swap2(HSQUIRRELVM v) {
    SQInteger i = 0;
    sq_getinteger(v, 2, &i);
    // the low 16 bits, swapped; the sign of the low byte spreads upwards
    int s = (int16_t)i;
    sq_pushinteger(v, (SQInteger)(int)(((unsigned)s << 8) | ((s >> 8) & 0xFF)));
    return 1;
}

SQInteger g_swap4(HSQUIRRELVM v) {
    SQInteger i = 0;
    sq_getinteger(v, 2, &i);
    sq_pushinteger(v, (SQInteger)swap32((uint32_t)i));
    return 1;
}

SQInteger g_swapfloat(HSQUIRRELVM v) {
    SQFloat f = 0;
    sq_getfloat(v, 2, &f);
    // reverses the four bytes of the float
    uint32_t lo;
    memcpy(&lo, &f, 4);
    lo = swap32(lo);
    memcpy(&f, &lo, 4);
    sq_pushfloat(v, f);
    return 1;
}

} // namespace

extern "C" {

SQRESULT sqstd_getblob(HSQUIRRELVM v, SQInteger idx, SQUserPointer *ptr) {
    Blob *b = blob_at(v, idx);
    if (!b) return SQ_ERROR;
    *ptr = b->data();
    return SQ_OK;
}

SQInteger sqstd_getblobsize(HSQUIRRELVM v, SQInteger idx) {
    Blob *b = blob_at(v, idx);
    return b ? b->length() : -1;
}

SQUserPointer sqstd_createblob(HSQUIRRELVM v, SQInteger size) {
    SQInteger top = sq_gettop(v);
    sq_pushregistrytable(v);
    sq_pushstring(v, "std_blob", -1);
    if (SQ_SUCCEEDED(sq_get(v, -2))) {
        sq_remove(v, -2);
        sq_pushroottable(v);
        sq_pushinteger(v, size);
        if (SQ_SUCCEEDED(sq_call(v, 2, SQTrue, SQFalse))) {
            Blob *b = blob_at(v, -1);
            if (b) {
                sq_remove(v, -2);
                return b->data();
            }
        }
    }
    sq_settop(v, top);
    return nullptr;
}

SQRESULT sqstd_register_bloblib(HSQUIRRELVM v) {
    static const LibFunction methods[] = {{"constructor", blob_constructor, -1, "xn"},
                                          {"resize", blob_resize, 2, "xn"},
                                          {"swap2", blob_swap2, 1, "x"},
                                          {"swap4", blob_swap4, 1, "x"},
                                          {"_set", blob_set, 3, "xnn"},
                                          {"_get", blob_get, 2, "xn"},
                                          {"_typeof", blob_typeof, 1, "x"},
                                          {"_nexti", blob_nexti, 2, "x"},
                                          {"_cloned", blob_cloned, 2, "xx"},
                                          {nullptr, nullptr, 0, nullptr}};
    static const LibFunction globals[] = {{"casti2f", g_casti2f, 2, ".n"},
                                          {"castf2i", g_castf2i, 2, ".n"},
                                          {"swap2", g_swap2, 2, ".n"},
                                          {"swap4", g_swap4, 2, ".n"},
                                          {"swapfloat", g_swapfloat, 2, ".n"},
                                          {nullptr, nullptr, 0, nullptr}};
    return sqlib::declare_stream_class(v, "blob", sqlib::kBlobTag, "std_blob", methods, globals);
}

} // extern "C"

// Interned, immutable strings with a cached hash.
#pragma once
#include "sq_value.h"

// Seeded with the length; a long string contributes one character per step
// from its start. Table iteration order follows from these hashes, so they
// must not change. constexpr: the libraries' names are hashed at compile time.
constexpr SQHash hash_bytes(const char *s, size_t len) {
    SQHash h = (SQHash)len;
    size_t step = (len >> 5) | 1;
    for (size_t l = len; l >= step; l -= step)
        h = h ^ ((h << 5) + (h >> 2) + (SQHash)(unsigned short)(signed char)*s++);
    return h;
}

// A name known at compile time, with its length and hash (null: none).
struct StaticName {
    const char *text;
    size_t len;
    SQHash hash;
    constexpr StaticName(const char *s) : text(s), len(s ? length(s) : 0), hash(s ? hash_bytes(s, len) : 0) {}
    static constexpr size_t length(const char *s) {
        size_t n = 0;
        while (s[n]) ++n;
        return n;
    }
};

struct String : Obj {
    String *chain = nullptr; // next string in the same intern bucket
    SQHash hash = 0;
    SQInteger len = 0;
    char *data() { return reinterpret_cast<char *>(this + 1); }
    const char *data() const { return reinterpret_cast<const char *>(this + 1); }
};

// The intern table of one shared state.
struct StringTable {
    String **buckets = nullptr;
    size_t nbuckets = 0;
    size_t count = 0;
    StringTable();
    ~StringTable();
    String *intern(SharedState *ss, const char *s, size_t len) { return intern(ss, s, len, hash_bytes(s, len)); }
    String *intern(SharedState *ss, const char *s, size_t len, SQHash h);
    void remove(String *s);
    void grow();
};

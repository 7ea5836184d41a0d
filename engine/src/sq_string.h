// Interned, immutable strings with a cached hash.
#pragma once
#include "sq_value.h"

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
    String *intern(SharedState *ss, const char *s, size_t len);
    void remove(String *s);
    void grow();
};

SQHash hash_bytes(const char *s, size_t len);

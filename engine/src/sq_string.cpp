#include "sq_string.h"
#include "sq_state.h"
#include <cstdlib>

StringTable::StringTable() {
    nbuckets = 256;
    buckets = static_cast<String **>(calloc(nbuckets, sizeof(String *)));
}

StringTable::~StringTable() { free(buckets); }

void StringTable::grow() {
    size_t nn = nbuckets * 2;
    String **nb = static_cast<String **>(calloc(nn, sizeof(String *)));
    if (!nb) return;
    for (size_t k = 0; k < nbuckets; ++k) {
        String *s = buckets[k];
        while (s) {
            String *next = s->chain;
            size_t b = s->hash & (nn - 1);
            s->chain = nb[b];
            nb[b] = s;
            s = next;
        }
    }
    free(buckets);
    buckets = nb;
    nbuckets = nn;
}

String *StringTable::intern(SharedState *ss, const char *s, size_t len, SQHash h) {
    size_t b = h & (nbuckets - 1);
    for (String *p = buckets[b]; p; p = p->chain) {
        if (p->hash == h && (size_t)p->len == len && memcmp(p->data(), s, len) == 0) return p;
    }
    void *mem = ss_alloc(ss, sizeof(String) + len + 1);
    String *str = new (mem) String();
    str->otype = OT_STRING;
    str->ss = ss;
    str->hash = h;
    str->len = (SQInteger)len;
    if (len) memcpy(str->data(), s, len);
    str->data()[len] = 0;
    str->chain = buckets[b];
    buckets[b] = str;
    if (++count > nbuckets) grow();
    return str;
}

void StringTable::remove(String *s) {
    size_t b = s->hash & (nbuckets - 1);
    String **pp = &buckets[b];
    while (*pp) {
        if (*pp == s) {
            *pp = s->chain;
            --count;
            return;
        }
        pp = &(*pp)->chain;
    }
}

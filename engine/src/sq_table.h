// Hash table keyed by any non-null value; open addressing with linear probing.
#pragma once
#include "sq_value.h"
#include "sq_string.h"

// Entries are kept densely in insertion order; a separate open-addressing
// index maps hashes to entry positions. Iteration walks the entries, so the
// iterator is the position after the entry last visited.
struct Table : Obj {
    struct Node {
        Value key; // OT_NULL: a removed entry
        Value val;
    };
    static constexpr uint32_t kTomb = UINT32_MAX;
    Node *nodes = nullptr;    // entries, [0, count)
    uint32_t *index = nullptr; // cap slots: 0 empty, kTomb removed, else entry position + 1
    uint32_t cap = 0;   // index slots, power of two, or 0
    uint32_t ncap = 0;  // entry capacity
    uint32_t count = 0; // entries in use, live or removed
    uint32_t used = 0;  // live entries
    uint32_t tombs = 0; // removed slots in the index
    Table *delegate = nullptr;

    ~Table() override;
    void mark(std::vector<Obj *> &work) override;
    void clear() override;

    static SQHash hashOf(const Value &k) {
        switch (k.type) {
        case OT_STRING: return k.s->hash;
        case OT_INTEGER:
        case OT_BOOL: {
            uint64_t x = (uint64_t)k.i;
            x ^= x >> 33;
            x *= 0xff51afd7ed558ccdull;
            x ^= x >> 33;
            return x;
        }
        case OT_FLOAT: {
            uint32_t b;
            memcpy(&b, &k.f, 4);
            return (SQHash)b * 2654435761u;
        }
        default: return ((uint64_t)(uintptr_t)k.o >> 4) * 0x9e3779b97f4a7c15ull;
        }
    }
    // Index slot holding key, or UINT32_MAX.
    uint32_t slotOf(const Value &key) const {
        if (!cap) return UINT32_MAX;
        uint32_t mask = cap - 1;
        uint32_t idx = (uint32_t)hashOf(key) & mask;
        for (;;) {
            uint32_t e = index[idx];
            if (e == 0) return UINT32_MAX;
            if (e != kTomb) {
                const Node &n = nodes[e - 1];
                if (n.key.type == key.type && n.key.i == key.i) return idx;
            }
            idx = (idx + 1) & mask;
        }
    }
    Node *find(const Value &key) const {
        uint32_t s = slotOf(key);
        return s == UINT32_MAX ? nullptr : &nodes[index[s] - 1];
    }
    Node *findString(String *str) const {
        if (!cap) return nullptr;
        uint32_t mask = cap - 1;
        uint32_t idx = (uint32_t)str->hash & mask;
        for (;;) {
            uint32_t e = index[idx];
            if (e == 0) return nullptr;
            if (e != kTomb) {
                Node &n = nodes[e - 1];
                if (n.key.s == str && n.key.type == OT_STRING) return &n;
            }
            idx = (idx + 1) & mask;
        }
    }
    bool get(const Value &key, Value &out) const {
        Node *n = find(key);
        if (!n) return false;
        out = n->val;
        return true;
    }
    void newSlot(const Value &key, const Value &val);
    bool remove(const Value &key);
    void clearAll();
    SQInteger size() const { return used; }
    // Iteration: returns the position after the next live entry at or after iter, or -1.
    SQInteger next(SQInteger iter, Value &key, Value &val) const;
    void rebuild(uint32_t minEntries);
    Table *clone(SQVM *v) const;
};

Table *table_new(SharedState *ss, uint32_t capHint = 0);

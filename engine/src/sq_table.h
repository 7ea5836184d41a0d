// Hash table keyed by any non-null value; open addressing with linear probing.
#pragma once
#include "sq_value.h"
#include "sq_string.h"

struct Table : Obj {
    struct Node {
        Value key; // OT_NULL: empty; a deleted node keeps its key type OT_NULL with i == 1
        Value val;
    };
    Node *nodes = nullptr;
    uint32_t cap = 0;  // power of two, or 0
    uint32_t used = 0; // live entries
    uint32_t filled = 0; // live + deleted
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
    // Returns the live node holding key, or null.
    Node *find(const Value &key) const {
        if (!cap) return nullptr;
        uint32_t mask = cap - 1;
        uint32_t idx = (uint32_t)hashOf(key) & mask;
        for (;;) {
            Node &n = nodes[idx];
            if (n.key.type == key.type && n.key.i == key.i) return &n;
            if (n.key.type == OT_NULL && n.key.i == 0) return nullptr;
            idx = (idx + 1) & mask;
        }
    }
    Node *findString(String *s) const {
        if (!cap) return nullptr;
        uint32_t mask = cap - 1;
        uint32_t idx = (uint32_t)s->hash & mask;
        for (;;) {
            Node &n = nodes[idx];
            if (n.key.type == OT_STRING && n.key.s == s) return &n;
            if (n.key.type == OT_NULL && n.key.i == 0) return nullptr;
            idx = (idx + 1) & mask;
        }
    }
    bool get(const Value &key, Value &out) const {
        Node *n = find(key);
        if (!n) return false;
        out = n->val;
        return true;
    }
    // Sets an existing slot; false when the key is missing.
    bool update(const Value &key, const Value &val) {
        Node *n = find(key);
        if (!n) return false;
        n->val = val;
        return true;
    }
    void newSlot(const Value &key, const Value &val);
    bool remove(const Value &key);
    void clearAll();
    SQInteger size() const { return used; }
    // Iteration: returns the next position after iter holding a live node, or -1.
    SQInteger next(SQInteger iter, Value &key, Value &val) const;
    void rehash(uint32_t newcap);
    Table *clone(SQVM *v) const;
};

Table *table_new(SharedState *ss, uint32_t capHint = 0);

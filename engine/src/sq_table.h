// Hash table keyed by any non-null value: a chained scatter table with
// Brent's variation (as in Lua). Every node lives in one array whose size is
// a power of two; a key's main position is its hash masked by the size, and
// collisions chain through nodes taken from a free pointer that walks down
// from the end. Iteration walks the array, so the order scripts see in
// foreach is the order of the slots, which depends on the hashes, the sizes
// and the history of insertions and removals exactly as scripts have always
// observed it.
#pragma once
#include "sq_value.h"
#include "sq_string.h"

// The node array a fresh table is left with by inserting string keys in a
// given order. It depends only on the keys' hashes, so it is worked out once
// (by making such a table) and then given to any number of tables, each
// filled directly, slot for slot as those insertions would have left it.
struct TableLayout {
    uint32_t cap = 0;
    uint32_t firstFree = 0;
    std::vector<int32_t> entry; // per node: index of its key, -1 free
    std::vector<int32_t> next;  // per node: index of the next node in its chain, -1 none
    static TableLayout of(const StaticName *keys, size_t n);
};

struct Table : Obj {
    struct Node {
        Value key; // OT_NULL: free (or removed)
        Value val;
        Node *next = nullptr;
    };
    Node *nodes = nullptr;
    uint32_t cap = 0;       // nodes, a power of two (at least 4 once allocated)
    uint32_t used = 0;      // live keys
    Node *firstFree = nullptr;
    Table *delegate = nullptr;

    ~Table() override;
    void mark(std::vector<Obj *> &work) override;
    void clear() override;

    static SQHash hashOf(const Value &k) {
        switch (k.type) {
        case OT_STRING: return k.s->hash;
        case OT_INTEGER:
        case OT_BOOL: return (SQHash)k.i;
        case OT_FLOAT: {
            // truncated like a conversion to integer; out of range as the CPU does it
            SQFloat f = k.f;
            if (!(f >= -9.2233720e18f && f < 9.2233720e18f)) return (SQHash)INT64_MIN;
            return (SQHash)(SQInteger)f;
        }
        default: return (SQHash)((uintptr_t)k.o >> 3);
        }
    }
    Node *mainPosition(const Value &key) const { return &nodes[hashOf(key) & (cap - 1)]; }
    Node *find(const Value &key) const {
        if (!cap || key.type == OT_NULL) return nullptr;
        for (Node *n = mainPosition(key); n; n = n->next)
            if (n->key.i == key.i && n->key.type == key.type) return n;
        return nullptr;
    }
    Node *findString(String *str) const {
        if (!cap) return nullptr;
        for (Node *n = &nodes[str->hash & (cap - 1)]; n; n = n->next)
            if (n->key.s == str && n->key.type == OT_STRING) return n;
        return nullptr;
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
    // Iteration: returns the position after the next live node at or after iter, or -1.
    SQInteger next(SQInteger iter, Value &key, Value &val) const;
    // Grows, shrinks or (forced) rebuilds the node array for the live keys.
    void rehash(bool force);
    Table *clone(SQVM *v) const;
    // Fills an empty table as inserting keys[0..n) in order would have, with
    // vals[k] for keys[k] (both moved from); layout is TableLayout::of those keys.
    void fill(const TableLayout &layout, Value *keys, Value *vals);
    // Replaces the (empty or moved-out) node array with n free nodes.
    void allocNodes(uint32_t n);

private:
    // key copied or moved in; val moved in once a node is found for it
    template <class K> bool insertNew(K &&key, Value &&val);
};

// A table sized for capHint keys (at least 4 nodes).
Table *table_new(SharedState *ss, uint32_t capHint = 0);

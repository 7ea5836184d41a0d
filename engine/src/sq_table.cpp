#include "sq_table.h"
#include "sq_state.h"
#include <cstdlib>

namespace {
const uint32_t kMinNodes = 4;

// Node arrays come from the shared state's pool; a table outside any state
// (there is none today) would use the heap.
void *nodeMemory(SharedState *ss, size_t bytes) {
    if (ss) return ss->pool.allocate(bytes);
    void *p = malloc(bytes);
    if (!p) throw std::bad_alloc();
    return p;
}

void releaseNodeMemory(SharedState *ss, void *p, size_t bytes) {
    if (ss)
        ss->pool.release(p, bytes);
    else
        free(p);
}
} // namespace

Table *table_new(SharedState *ss, uint32_t capHint) {
    uint32_t n = kMinNodes;
    while (capHint > n) {
        if (n >= (1u << 30)) throw std::bad_alloc();
        n <<= 1;
    }
    Table *t = pooled_new<Table>(ss);
    t->otype = OT_TABLE;
    gc_link(ss, t);
    t->allocNodes(n);
    return t;
}

Table::~Table() {
    if (nodes) {
        for (uint32_t k = 0; k < cap; ++k) nodes[k].~Node();
        releaseNodeMemory(ss, nodes, (size_t)cap * sizeof(Node));
        ss_account(ss, -(int64_t)cap * (int64_t)sizeof(Node));
    }
    if (delegate) delegate->release();
}

void Table::mark(std::vector<Obj *> &work) {
    for (uint32_t k = 0; k < cap; ++k) {
        Node &n = nodes[k];
        if (n.key.isRef()) work.push_back(n.key.o);
        if (n.val.isRef()) work.push_back(n.val.o);
    }
    if (delegate) work.push_back(delegate);
}

void Table::clear() {
    // breaking cycles before the table goes: the node array goes too (an
    // insertion would make a new one)
    if (nodes) {
        Node *old = nodes;
        const uint32_t n = cap;
        nodes = firstFree = nullptr;
        cap = used = 0;
        for (uint32_t k = 0; k < n; ++k) old[k].~Node();
        releaseNodeMemory(ss, old, (size_t)n * sizeof(Node));
        ss_account(ss, -(int64_t)n * (int64_t)sizeof(Node));
    }
    if (delegate) {
        Table *d = delegate;
        delegate = nullptr;
        d->release();
    }
}

void Table::allocNodes(uint32_t n) {
    ss_account(ss, (int64_t)n * (int64_t)sizeof(Node));
    Node *nn;
    try {
        nn = static_cast<Node *>(nodeMemory(ss, (size_t)n * sizeof(Node)));
    } catch (const std::bad_alloc &) {
        ss_account(ss, -(int64_t)n * (int64_t)sizeof(Node));
        throw;
    }
    for (uint32_t k = 0; k < n; ++k) new (&nn[k]) Node();
    nodes = nn;
    cap = n;
    firstFree = &nodes[n - 1];
}

void Table::rehash(bool force) {
    uint32_t oldCap = cap;
    Node *old = nodes;
    uint32_t basis = oldCap < kMinNodes ? kMinNodes : oldCap;
    uint32_t target;
    if (used >= basis - basis / 4) {
        if (basis >= (1u << 30)) throw std::bad_alloc();
        target = basis * 2;
    } else if (used <= basis / 4 && basis > kMinNodes) {
        target = basis / 2;
    } else if (force || !old) {
        target = basis;
    } else {
        return;
    }
    allocNodes(target);
    used = 0;
    for (uint32_t k = 0; k < oldCap; ++k) {
        Node &o = old[k];
        if (o.key.type != OT_NULL) insertNew(std::move(o.key), std::move(o.val));
    }
    for (uint32_t k = 0; k < oldCap; ++k) old[k].~Node();
    if (old) releaseNodeMemory(ss, old, (size_t)oldCap * sizeof(Node));
    if (oldCap) ss_account(ss, -(int64_t)oldCap * (int64_t)sizeof(Node));
}

// Inserts a key that is not in the table; false when no free node was left
// (the caller rehashes and tries again).
template <class K> bool Table::insertNew(K &&key, Value &&val) {
    Node *mp = mainPosition(key);
    if (mp->key.type != OT_NULL) {
        Node *n = firstFree;
        Node *other = mainPosition(mp->key);
        if (mp > n && other != mp) {
            // the colliding node is not in its main position: move it to the free node
            while (other->next != mp) other = other->next;
            other->next = n;
            n->key = std::move(mp->key);
            n->val = std::move(mp->val);
            n->next = mp->next;
            mp->key.setNull();
            mp->val.setNull();
            mp->next = nullptr;
        } else {
            // the new key goes to the free node, chained after its main position
            n->next = mp->next;
            mp->next = n;
            mp = n;
        }
    }
    mp->key = std::forward<K>(key);
    for (;;) {
        if (firstFree->key.type == OT_NULL && firstFree->next == nullptr) {
            mp->val = std::move(val);
            ++used;
            return true;
        }
        if (firstFree == nodes) break;
        --firstFree;
    }
    // no free node left: the key stays (without its value) until the rehash
    return false;
}

void Table::newSlot(const Value &key, const Value &val) {
    if (Node *n = find(key)) {
        n->val = val;
        return;
    }
    // keep key and val alive across a rehash (they may live in this table)
    Value k = key, v = val;
    if (!nodes) rehash(true); // cleared by the cycle collector
    if (insertNew(k, std::move(v))) return;
    // the key sits in the table without its value: the rehash moves it with
    // the others (in slot order), then it gets its value
    rehash(true);
    find(k)->val = std::move(v);
}

bool Table::remove(const Value &key) {
    Node *n = find(key);
    if (!n) return false;
    Value k = std::move(n->key);
    Value v = std::move(n->val);
    n->key.setNull();
    n->val.setNull();
    --used;
    rehash(false);
    return true;
}

void Table::clearAll() {
    if (!nodes) return;
    std::vector<Value> dying;
    dying.reserve((size_t)used * 2);
    for (uint32_t k = 0; k < cap; ++k) {
        Node &n = nodes[k];
        if (n.key.type != OT_NULL) {
            dying.push_back(std::move(n.key));
            dying.push_back(std::move(n.val));
        }
        n.key.setNull();
        n.val.setNull();
    }
    used = 0;
    rehash(true);
    // values die after the table is consistent again (their release may touch it)
}

SQInteger Table::next(SQInteger iter, Value &key, Value &val) const {
    for (SQInteger k = iter < 0 ? 0 : iter; k < (SQInteger)cap; ++k) {
        const Node &n = nodes[k];
        if (n.key.type != OT_NULL) {
            key = n.key;
            val = n.val;
            return k + 1;
        }
    }
    return -1;
}

Table *Table::clone(SQVM *) const {
    Table *t = table_new(ss, cap);
    for (uint32_t k = 0; k < cap; ++k) {
        const Node &n = nodes[k];
        if (n.key.type != OT_NULL) t->newSlot(n.key, n.val);
    }
    if (delegate) {
        t->delegate = delegate;
        delegate->addref();
    }
    return t;
}

TableLayout TableLayout::of(const StaticName *keys, size_t n) {
    SharedState scratch;
    TableLayout l;
    {
        Value tv(table_new(&scratch), OT_TABLE);
        Table *t = tv.t;
        for (size_t k = 0; k < n; ++k) t->newSlot(str_value(&scratch, keys[k]), Value::integer((SQInteger)k));
        l.cap = t->cap;
        l.firstFree = (uint32_t)(t->firstFree - t->nodes);
        for (uint32_t k = 0; k < t->cap; ++k) {
            const Table::Node &node = t->nodes[k];
            l.entry.push_back(node.key.type == OT_NULL ? -1 : (int32_t)node.val.i);
            l.next.push_back(node.next ? (int32_t)(node.next - t->nodes) : -1);
        }
    }
    return l;
}

void Table::fill(const TableLayout &layout, Value *keys, Value *vals) {
    if (cap != layout.cap) {
        Node *old = nodes;
        const uint32_t oldCap = cap;
        allocNodes(layout.cap);
        for (uint32_t k = 0; k < oldCap; ++k) old[k].~Node();
        if (old) releaseNodeMemory(ss, old, (size_t)oldCap * sizeof(Node));
        if (oldCap) ss_account(ss, -(int64_t)oldCap * (int64_t)sizeof(Node));
    }
    used = 0;
    for (uint32_t k = 0; k < cap; ++k) {
        Node &node = nodes[k];
        if (int32_t e = layout.entry[k]; e >= 0) {
            node.key = std::move(keys[e]);
            node.val = std::move(vals[e]);
            ++used;
        }
        node.next = layout.next[k] >= 0 ? &nodes[layout.next[k]] : nullptr;
    }
    firstFree = &nodes[layout.firstFree];
}

#include "sq_table.h"
#include "sq_state.h"

Table *table_new(SharedState *ss, uint32_t capHint) {
    Table *t = new Table();
    t->otype = OT_TABLE;
    gc_link(ss, t);
    if (capHint) {
        uint32_t c = 4;
        while (c < capHint * 2 && c < (1u << 30)) c <<= 1;
        t->rehash(c);
    }
    return t;
}

Table::~Table() {
    delete[] nodes;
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
    clearAll();
    if (delegate) {
        Table *d = delegate;
        delegate = nullptr;
        d->release();
    }
}

void Table::rehash(uint32_t newcap) {
    Node *old = nodes;
    uint32_t oldcap = cap;
    ss_account(ss, (int64_t)newcap * (int64_t)sizeof(Node));
    nodes = new Node[newcap];
    cap = newcap;
    used = 0;
    filled = 0;
    for (uint32_t k = 0; k < oldcap; ++k) {
        Node &n = old[k];
        if (n.key.type != OT_NULL) {
            uint32_t mask = cap - 1;
            uint32_t idx = (uint32_t)hashOf(n.key) & mask;
            while (nodes[idx].key.type != OT_NULL) idx = (idx + 1) & mask;
            nodes[idx].key = std::move(n.key);
            nodes[idx].val = std::move(n.val);
            ++used;
            ++filled;
        }
    }
    if (old) ss_account(ss, -(int64_t)oldcap * (int64_t)sizeof(Node));
    delete[] old;
}

void Table::newSlot(const Value &key, const Value &val) {
    Node *n = find(key);
    if (n) {
        n->val = val;
        return;
    }
    if ((filled + 1) * 4 > cap * 3) {
        uint32_t nc = cap ? cap : 4;
        while ((used + 1) * 2 > nc) nc <<= 1;
        if ((used + 1) * 4 > nc * 3) nc <<= 1;
        rehash(nc < 4 ? 4 : nc);
    }
    uint32_t mask = cap - 1;
    uint32_t idx = (uint32_t)hashOf(key) & mask;
    // reuse the first deleted slot on the probe path, else the empty one
    uint32_t target = UINT32_MAX;
    for (;;) {
        Node &m = nodes[idx];
        if (m.key.type == OT_NULL) {
            if (m.key.i == 1) {
                if (target == UINT32_MAX) target = idx;
            } else {
                if (target == UINT32_MAX) {
                    target = idx;
                    ++filled;
                }
                break;
            }
        }
        idx = (idx + 1) & mask;
    }
    nodes[target].key = key;
    nodes[target].val = val;
    ++used;
}

bool Table::remove(const Value &key) {
    Node *n = find(key);
    if (!n) return false;
    Value k = std::move(n->key);
    Value v = std::move(n->val);
    n->key.type = OT_NULL;
    n->key.i = 1; // deleted marker
    --used;
    return true;
}

void Table::clearAll() {
    if (!cap) return;
    Node *old = nodes;
    uint32_t oldcap = cap;
    nodes = new Node[cap];
    used = 0;
    filled = 0;
    for (uint32_t k = 0; k < oldcap; ++k) {
        old[k].key.setNull();
        old[k].val.setNull();
    }
    delete[] old;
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
    Table *t = table_new(ss, used);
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

#include "sq_table.h"
#include "sq_state.h"
#include <cstdlib>

Table *table_new(SharedState *ss, uint32_t capHint) {
    Table *t = new Table();
    t->otype = OT_TABLE;
    gc_link(ss, t);
    if (capHint) t->rebuild(capHint);
    return t;
}

Table::~Table() {
    if (nodes) {
        for (uint32_t k = 0; k < count; ++k) nodes[k].~Node();
        free(nodes);
        ss_account(ss, -(int64_t)ncap * (int64_t)sizeof(Node) - (int64_t)cap * 4);
    }
    free(index);
    if (delegate) delegate->release();
}

void Table::mark(std::vector<Obj *> &work) {
    for (uint32_t k = 0; k < count; ++k) {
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

// Compacts the entries and sizes entries and index for at least minEntries.
void Table::rebuild(uint32_t minEntries) {
    uint32_t nc = 4;
    while (nc < minEntries) {
        if (nc >= (1u << 30)) throw std::bad_alloc();
        nc <<= 1;
    }
    uint32_t ic = nc * 2;
    int64_t delta = (int64_t)nc * (int64_t)sizeof(Node) + (int64_t)ic * 4 -
                    ((int64_t)ncap * (int64_t)sizeof(Node) + (int64_t)cap * 4);
    ss_account(ss, delta);
    Node *nn = static_cast<Node *>(malloc((size_t)nc * sizeof(Node)));
    uint32_t *ni = static_cast<uint32_t *>(calloc(ic, 4));
    if (!nn || !ni) {
        free(nn);
        free(ni);
        ss_account(ss, -delta);
        throw std::bad_alloc();
    }
    uint32_t n = 0;
    uint32_t mask = ic - 1;
    for (uint32_t k = 0; k < count; ++k) {
        Node &o = nodes[k];
        if (o.key.type != OT_NULL) {
            new (&nn[n]) Node{std::move(o.key), std::move(o.val)};
            uint32_t idx = (uint32_t)hashOf(nn[n].key) & mask;
            while (ni[idx]) idx = (idx + 1) & mask;
            ni[idx] = n + 1;
            ++n;
        }
        o.~Node();
    }
    free(nodes);
    free(index);
    nodes = nn;
    index = ni;
    ncap = nc;
    cap = ic;
    count = n;
    used = n;
    tombs = 0;
}

void Table::newSlot(const Value &key, const Value &val) {
    Node *n = find(key);
    if (n) {
        n->val = val;
        return;
    }
    if (count == ncap || (count + tombs + 1) * 2 > cap) {
        // keep key and val alive across the rebuild (they may live in this table)
        Value k = key, v = val;
        rebuild(used + 1 > ncap / 2 ? (used + 1) * 2 : ncap);
        uint32_t mask = cap - 1;
        uint32_t idx = (uint32_t)hashOf(k) & mask;
        while (index[idx] != 0 && index[idx] != kTomb) idx = (idx + 1) & mask;
        if (index[idx] == kTomb) --tombs;
        new (&nodes[count]) Node{std::move(k), std::move(v)};
        index[idx] = ++count;
        ++used;
        return;
    }
    uint32_t mask = cap - 1;
    uint32_t idx = (uint32_t)hashOf(key) & mask;
    while (index[idx] != 0 && index[idx] != kTomb) idx = (idx + 1) & mask;
    if (index[idx] == kTomb) --tombs;
    new (&nodes[count]) Node{key, val};
    index[idx] = ++count;
    ++used;
}

bool Table::remove(const Value &key) {
    uint32_t s = slotOf(key);
    if (s == UINT32_MAX) return false;
    Node &n = nodes[index[s] - 1];
    index[s] = kTomb;
    ++tombs;
    --used;
    Value k = std::move(n.key);
    Value v = std::move(n.val);
    return true;
}

void Table::clearAll() {
    if (!nodes) return;
    std::vector<Node> dying;
    dying.reserve(used);
    for (uint32_t k = 0; k < count; ++k) {
        if (nodes[k].key.type != OT_NULL) dying.push_back(std::move(nodes[k]));
        nodes[k].~Node();
    }
    count = used = tombs = 0;
    memset(index, 0, (size_t)cap * 4);
    // values die after the table is consistent again (their release may touch it)
}

SQInteger Table::next(SQInteger iter, Value &key, Value &val) const {
    for (SQInteger k = iter < 0 ? 0 : iter; k < (SQInteger)count; ++k) {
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
    for (uint32_t k = 0; k < count; ++k) {
        const Node &n = nodes[k];
        if (n.key.type != OT_NULL) t->newSlot(n.key, n.val);
    }
    if (delegate) {
        t->delegate = delegate;
        delegate->addref();
    }
    return t;
}

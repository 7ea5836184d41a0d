// Compiled script files kept for the rest of the process (see the header).
#include "sq_load_cache.h"
#include "sq_baselib.h"
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Kept compiles beyond this many bytes make the cache start afresh.
constexpr size_t kLimitBytes = (size_t)16 << 20;

struct Entry {
    std::string source;       // the file's bytes
    std::string constsBefore; // the constant table it was compiled against
    std::string compiled;     // its main function, in the kept form
    std::string strings;      // the kept form's strings
    std::string declared;     // the consts and enums it declared, in order
};

std::mutex lock;
std::unordered_map<std::string, std::vector<Entry>> entries; // by source name
size_t bytesKept = 0;

// ---- constant values as bytes: what const and enum can hold

void put(std::string &out, const void *p, size_t n) { out.append(static_cast<const char *>(p), n); }

bool put_value(std::string &out, const Value &x, bool inTable) {
    switch (x.type) {
    case OT_NULL: out += 'n'; return true;
    case OT_INTEGER: out += 'i'; put(out, &x.i, sizeof x.i); return true;
    case OT_BOOL: out += x.i ? 'T' : 'F'; return true;
    case OT_FLOAT: out += 'f'; put(out, &x.f, sizeof x.f); return true;
    case OT_STRING: {
        out += 's';
        const uint32_t n = (uint32_t)x.s->len;
        put(out, &n, sizeof n);
        put(out, x.s->data(), n);
        return true;
    }
    case OT_TABLE: { // an enum: names and constant values, in the table's order
        if (inTable) return false;
        out += 't';
        const uint32_t n = (uint32_t)x.t->size();
        put(out, &n, sizeof n);
        Value k, val;
        for (SQInteger it = 0; (it = x.t->next(it, k, val)) >= 0;)
            if (!put_value(out, k, true) || !put_value(out, val, true)) return false;
        return true;
    }
    default: return false; // set by a script through setconsttable: not kept
    }
}

struct Cursor {
    const char *p;
    const char *end;
    void take(void *dst, size_t n) {
        memcpy(dst, p, n);
        p += n;
    }
};

Value get_value(SQVM *v, Cursor &c) {
    const char tag = *c.p++;
    switch (tag) {
    case 'i': {
        SQInteger i;
        c.take(&i, sizeof i);
        return Value::integer(i);
    }
    case 'T': return Value::boolean(true);
    case 'F': return Value::boolean(false);
    case 'f': {
        SQFloat f;
        c.take(&f, sizeof f);
        return Value::flt(f);
    }
    case 's': {
        uint32_t n;
        c.take(&n, sizeof n);
        Value s = v->makeString(c.p, (SQInteger)n);
        c.p += n;
        return s;
    }
    case 't': {
        uint32_t n;
        c.take(&n, sizeof n);
        Table *t = table_new(v->shared, n);
        Value tv(t, OT_TABLE);
        for (uint32_t k = 0; k < n; ++k) {
            Value key = get_value(v, c);
            Value val = get_value(v, c);
            t->newSlot(key, val);
        }
        return tv;
    }
    default: return Value();
    }
}

const Entry *find(const char *name, const char *src, size_t len, const std::string &constsBefore) {
    auto named = entries.find(name);
    if (named == entries.end()) return nullptr;
    for (const Entry &e : named->second)
        if (e.source.size() == len && memcmp(e.source.data(), src, len) == 0 && e.constsBefore == constsBefore)
            return &e;
    return nullptr;
}

// The kept closure pushed and its declarations made; false (stack and last
// error as before) when that could not be done.
bool replay(SQVM *v, const Entry &e) {
    const SQInteger top = v->top;
    const Value error = v->lasterror;
    try {
        read_closure_kept(v, e.compiled, e.strings);
        Cursor decl{e.declared.data(), e.declared.data() + e.declared.size()};
        Table *consts = v->shared->consttable.t;
        while (decl.p < decl.end) {
            Value name = get_value(v, decl);
            Value val = get_value(v, decl);
            consts->newSlot(name, val);
        }
        return true;
    } catch (SQThrow &) {
    } catch (std::bad_alloc &) {
    }
    v->settop(top);
    v->lasterror = error;
    return false;
}

void keep(SQVM *v, const char *name, const char *src, size_t len, std::string constsBefore,
          const std::vector<Value> &declared) {
    Entry e;
    for (const Value &x : declared)
        if (!put_value(e.declared, x, false)) return;
    const Value error = v->lasterror;
    try {
        write_closure_kept(v, v->at(-1).c, e.compiled, e.strings);
    } catch (SQThrow &) { // a literal writeclosure cannot write
        v->lasterror = error;
        return;
    }
    e.source.assign(src, len);
    e.constsBefore = std::move(constsBefore);
    const size_t bytes = e.source.size() + e.constsBefore.size() + e.compiled.size() + e.strings.size() + e.declared.size();
    std::lock_guard<std::mutex> hold(lock);
    if (find(name, src, len, e.constsBefore)) return; // another thread kept it meanwhile
    if (bytesKept + bytes > kLimitBytes) {
        entries.clear();
        bytesKept = 0;
    }
    bytesKept += bytes;
    entries[name].push_back(std::move(e));
}

// Collects the compiler's declarations for as long as it lives.
struct Declarations {
    SharedState *ss;
    std::vector<Value> list;
    explicit Declarations(SharedState *s) : ss(s) { ss->declaredConsts = &list; }
    ~Declarations() { ss->declaredConsts = nullptr; }
};

} // namespace

SQRESULT compile_file_cached(SQVM *v, const char *name, const char *src, size_t len, SQBool printerror) {
    // The constant table's slots in its iteration order: equal bytes, equal
    // table, down to where a new key will land.
    std::string constsBefore;
    const Value &consts = v->shared->consttable;
    if (consts.type != OT_TABLE || !put_value(constsBefore, consts, false) || v->shared->declaredConsts)
        return sq_compilebuffer(v, src, (SQInteger)len, name, printerror);
    {
        std::lock_guard<std::mutex> hold(lock);
        const Entry *e = find(name, src, len, constsBefore);
        if (e && replay(v, *e)) return SQ_OK;
    }
    Declarations declarations(v->shared);
    const SQRESULT r = sq_compilebuffer(v, src, (SQInteger)len, name, printerror);
    if (SQ_SUCCEEDED(r)) keep(v, name, src, len, std::move(constsBefore), declarations.list);
    return r;
}

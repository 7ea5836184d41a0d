// Writing compiled closures to a byte stream and reading them back.
#include "sq_baselib.h"
#include <string>
#include <unordered_map>
#include <vector>

namespace {

SQInteger append_to(SQUserPointer up, SQUserPointer src, SQInteger n) {
    static_cast<std::string *>(up)->append(static_cast<const char *>(src), (size_t)n);
    return n;
}

struct Writer {
    SQVM *v;
    SQWRITEFUNC w;
    SQUserPointer up;
    // Kept form only: the list the strings go to, and their places in it.
    std::string *strings;
    std::unordered_map<const String *, int64_t> places;
    Writer(SQVM *vm, SQWRITEFUNC wf, SQUserPointer u, std::string *list = nullptr)
        : v(vm), w(wf), up(u), strings(list) {}
    void bytes(const void *p, size_t n) {
        if (w(up, const_cast<void *>(p), (SQInteger)n) != (SQInteger)n) v->raise("io error");
    }
    void i64(int64_t x) { bytes(&x, 8); }
    void string(const String *s) {
        if (!strings) {
            i64(s->len);
            bytes(s->data(), (size_t)s->len);
            return;
        }
        // interned: equal strings are one object
        const auto placed = places.emplace(s, (int64_t)places.size());
        if (placed.second) {
            const int64_t hash = (int64_t)s->hash, len = s->len;
            strings->append(reinterpret_cast<const char *>(&hash), 8);
            strings->append(reinterpret_cast<const char *>(&len), 8);
            strings->append(s->data(), (size_t)len);
        }
        i64(placed.first->second);
    }
    void value(const Value &x) {
        i64((int64_t)x.type);
        switch (x.type) {
        case OT_NULL: break;
        case OT_INTEGER:
        case OT_BOOL: i64(x.i); break;
        case OT_FLOAT: bytes(&x.f, 4); break;
        case OT_STRING: string(x.s); break;
        default: v->raise("cannot serialize a %s", type_name(x.type));
        }
    }
    void proto(FuncProto *p) {
        value(p->name);
        value(p->source);
        i64(p->nparams);
        i64(p->stacksize);
        i64(p->varparams);
        i64(p->generator);
        i64((int64_t)p->literals.size());
        for (auto &l : p->literals) value(l);
        i64((int64_t)p->code.size());
        bytes(p->code.data(), p->code.size() * sizeof(Instr));
        i64((int64_t)p->lines.size());
        bytes(p->lines.data(), p->lines.size() * sizeof(LineInfo));
        i64((int64_t)p->locals.size());
        for (auto &l : p->locals) {
            value(l.name);
            i64(l.startpc);
            i64(l.endpc);
            i64(l.pos);
        }
        i64((int64_t)p->outers.size());
        for (auto &o : p->outers) {
            value(o.name);
            i64(o.kind);
            i64(o.src);
        }
        i64((int64_t)p->defaultparams.size());
        for (auto d : p->defaultparams) i64(d);
        i64((int64_t)p->functions.size());
        for (auto *f : p->functions) proto(f);
    }
};

// Where a reader's bytes come from: a host's read function...
struct CallbackSource {
    SQREADFUNC r;
    SQUserPointer up;
    bool take(void *p, size_t n) { return r(up, p, (SQInteger)n) == (SQInteger)n; }
    bool string(SQVM *v, size_t n, Value &out) {
        std::string s(n, '\0');
        if (n && !take(&s[0], n)) return false;
        out = v->makeString(s.data(), (SQInteger)n);
        return true;
    }
};

// ...or bytes already in memory, read in place.
struct MemorySource {
    const char *p;
    const char *end;
    bool take(void *dst, size_t n) {
        if ((size_t)(end - p) < n) return false;
        memcpy(dst, p, n);
        p += n;
        return true;
    }
    bool string(SQVM *v, size_t n, Value &out) {
        if ((size_t)(end - p) < n) return false;
        out = v->makeString(p, (SQInteger)n);
        p += n;
        return true;
    }
};

// ...or a kept form: bytes in memory whose strings are places in a list,
// each string of the list interned once, with the hash kept beside it.
struct KeptSource : MemorySource {
    std::vector<Value> strings;
    KeptSource(SQVM *v, const std::string &code, const std::string &list)
        : MemorySource{code.data(), code.data() + code.size()} {
        for (const char *q = list.data(), *end = q + list.size(); q < end;) {
            int64_t hash, len;
            memcpy(&hash, q, 8);
            memcpy(&len, q + 8, 8);
            strings.emplace_back(v->shared->strings.intern(v->shared, q + 16, (size_t)len, (SQHash)hash), OT_STRING);
            q += 16 + len;
        }
    }
    bool string(SQVM *, size_t place, Value &out) {
        if (place >= strings.size()) return false;
        out = strings[place];
        return true;
    }
};

template <class Source> struct Reader {
    SQVM *v;
    Source src;
    int depth = 0;
    void bytes(void *p, size_t n) {
        if (n && !src.take(p, n)) v->raise("io error");
    }
    int64_t i64() {
        int64_t x;
        bytes(&x, 8);
        return x;
    }
    size_t count(size_t limit = 1u << 24) {
        int64_t n = i64();
        if (n < 0 || (uint64_t)n > limit) v->raise("invalid stream");
        return (size_t)n;
    }
    Value value() {
        int64_t t = i64();
        switch (t) {
        case OT_NULL: return Value();
        case OT_INTEGER: return Value::integer(i64());
        case OT_BOOL: return Value::boolean(i64() != 0);
        case OT_FLOAT: {
            float f;
            bytes(&f, 4);
            return Value::flt(f);
        }
        case OT_STRING: {
            Value s;
            if (!src.string(v, count(), s)) v->raise("io error");
            return s;
        }
        default: v->raise("invalid stream");
        }
    }
    FuncProto *proto() {
        if (++depth > 200) v->raise("invalid stream");
        FuncProto *p = proto_new(v->shared);
        Value keep(p, OT_FUNCPROTO);
        p->name = value();
        p->source = value();
        p->nparams = (int32_t)count(255);
        p->stacksize = (int32_t)count(512);
        p->varparams = i64() != 0;
        p->generator = i64() != 0;
        size_t n = count();
        p->literals.reserve(n);
        for (size_t k = 0; k < n; ++k) p->literals.push_back(value());
        n = count();
        p->code.resize(n);
        bytes(p->code.data(), n * sizeof(Instr));
        n = count();
        p->lines.resize(n);
        bytes(p->lines.data(), n * sizeof(LineInfo));
        n = count();
        p->locals.reserve(n);
        for (size_t k = 0; k < n; ++k) {
            LocalVarInfo l;
            l.name = value();
            l.startpc = (uint32_t)i64();
            l.endpc = (uint32_t)i64();
            l.pos = (uint32_t)count(255);
            p->locals.push_back(l);
        }
        n = count();
        p->outers.reserve(n);
        for (size_t k = 0; k < n; ++k) {
            OuterInfo o;
            o.name = value();
            o.kind = (int)i64();
            o.src = (int32_t)i64();
            p->outers.push_back(o);
        }
        n = count();
        p->defaultparams.reserve(n);
        for (size_t k = 0; k < n; ++k) p->defaultparams.push_back((int32_t)i64());
        n = count();
        p->functions.reserve(n);
        for (size_t k = 0; k < n; ++k) {
            FuncProto *f = proto();
            f->addref();
            p->functions.push_back(f);
        }
        --depth;
        p->addref();
        keep = Value();
        p->rc--;
        return p;
    }
};

template <class Source> void read_from(SQVM *v, Source &&src) {
    Reader<Source> rd{v, std::move(src)};
    char magic[4];
    rd.bytes(magic, 4);
    if (memcmp(magic, "HSQB", 4) != 0) v->raise("invalid stream");
    FuncProto *p = rd.proto();
    Value keep(p, OT_FUNCPROTO);
    Closure *c = closure_new(v->shared, p, v->roottable);
    v->push(Value(c, OT_CLOSURE));
}

} // namespace

void write_closure(SQVM *v, Closure *c, SQWRITEFUNC w, SQUserPointer up) {
    Writer wr(v, w, up);
    wr.bytes("HSQB", 4);
    wr.proto(c->proto);
}

void read_closure(SQVM *v, SQREADFUNC r, SQUserPointer up) { read_from(v, CallbackSource{r, up}); }

void write_closure_kept(SQVM *v, Closure *c, std::string &code, std::string &strings) {
    Writer wr(v, append_to, &code, &strings);
    wr.bytes("HSQB", 4);
    wr.proto(c->proto);
}

void read_closure_kept(SQVM *v, const std::string &code, const std::string &strings) {
    read_from(v, KeptSource(v, code, strings));
}

#include "sq_baselib.h"
#include "sq_compiler.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cerrno>

#define ARG(n) (v->stack[v->base + (n)])
#define NARGS (v->top - v->base)

namespace {

SQInteger ret(SQVM *v, const Value &x) {
    v->push(x);
    return 1;
}

} // namespace

bool parse_typemask(const char *mask, TypeMasks &out) {
    uint32_t cur = 0;
    for (const char *p = mask;; ++p) {
        char c = *p;
        if (c == 0 || c == '|' || cur != 0 || c == '.') {
        }
        switch (c) {
        case 0:
            if (cur) out.push_back(cur);
            return true;
        case '|':
            if (p[1] == 0 || p[1] == '|') return false;
            continue;
        case 'o': cur |= 0x80000000u; break;
        case 'i': cur |= OT_INTEGER; break;
        case 'f': cur |= OT_FLOAT; break;
        case 'n': cur |= OT_INTEGER | OT_FLOAT; break;
        case 's': cur |= OT_STRING; break;
        case 't': cur |= OT_TABLE; break;
        case 'a': cur |= OT_ARRAY; break;
        case 'u': cur |= OT_USERDATA; break;
        case 'c': cur |= OT_CLOSURE | OT_NATIVECLOSURE; break;
        case 'g': cur |= OT_GENERATOR; break;
        case 'p': cur |= OT_USERPOINTER; break;
        case 'v': cur |= OT_THREAD; break;
        case 'x': cur |= OT_INSTANCE; break;
        case 'y': cur |= OT_CLASS; break;
        case 'b': cur |= OT_BOOL; break;
        case 'w': cur |= OT_WEAKREF; break;
        case '.': cur = (uint32_t)-1; break;
        case ' ': continue;
        default: return false;
        }
        if (p[1] != '|') {
            out.push_back(cur);
            cur = 0;
        }
    }
}

Value make_native(SharedState *ss, const NativeDef &f, const Value &name) {
    NativeClosure *nc = native_new(ss, f.fn, 0);
    Value cv(nc, OT_NATIVECLOSURE);
    nc->name = name;
    nc->nparamscheck = f.nparams;
    if (f.mask) parse_typemask(f.mask, nc->typecheck);
    return cv;
}

void add_native(SharedState *ss, Table *t, const NativeDef &f) {
    Value cv = make_native(ss, f, str_value(ss, f.name));
    t->newSlot(cv.nc->name, cv); // interned once: the closure's name is also its slot's key
}

void bind_env(SQVM *v, const Value &fn, const Value &env, Value &out) {
    WeakRef *w = weakref_get(v->shared, env);
    if (fn.type == OT_CLOSURE) {
        Closure *src = fn.c;
        Closure *c = closure_new(v->shared, src->proto, src->root);
        out = Value(c, OT_CLOSURE);
        for (Outer *o : src->outers) {
            o->addref();
            c->outers.push_back(o);
        }
        c->defaults = src->defaults;
        c->env = w;
        w->addref();
        if (src->owner) {
            c->owner = src->owner;
            c->owner->addref();
        }
    } else {
        NativeClosure *src = fn.nc;
        NativeClosure *c = native_new(v->shared, src->fn, 0);
        out = Value(c, OT_NATIVECLOSURE);
        c->outers = src->outers;
        c->typecheck = src->typecheck;
        c->nparamscheck = src->nparamscheck;
        c->name = src->name;
        c->env = w;
        w->addref();
    }
}

// ---- call stack inspection

static CallInfo *frameAt(SQVM *v, SQInteger level) {
    SQInteger n = (SQInteger)v->calls.size();
    if (level < 0 || level >= n) return nullptr;
    return &v->calls[(size_t)(n - 1 - level)];
}

SQRESULT vm_stackinfos(SQVM *v, SQInteger level, SQStackInfos *si) {
    CallInfo *ci = frameAt(v, level);
    if (!ci) return SQ_ERROR;
    if (ci->callee.type == OT_CLOSURE) {
        FuncProto *p = ci->callee.c->proto;
        si->funcname = p->name.type == OT_STRING ? p->name.s->data() : "unknown";
        si->source = p->source.type == OT_STRING ? p->source.s->data() : "unknown";
        size_t pc = ci->ip ? (size_t)(ci->ip - p->code.data()) : 0;
        si->line = p->lineAt(pc > 0 ? pc - 1 : 0);
    } else {
        NativeClosure *nc = ci->callee.nc;
        si->funcname = nc->name.type == OT_STRING ? nc->name.s->data() : "unknown";
        si->source = "NATIVE";
        si->line = -1;
    }
    return SQ_OK;
}

const SQChar *vm_getlocal(SQVM *v, SQUnsignedInteger level, SQUnsignedInteger idx) {
    CallInfo *ci = frameAt(v, (SQInteger)level);
    if (!ci || ci->callee.type != OT_CLOSURE) return nullptr;
    Closure *c = ci->callee.c;
    FuncProto *p = c->proto;
    if (idx < c->outers.size()) {
        v->push(c->outers[(size_t)idx]->ref());
        return p->outers[(size_t)idx].name.s->data();
    }
    idx -= c->outers.size();
    size_t pc = ci->ip ? (size_t)(ci->ip - p->code.data()) : 0;
    if (pc > 0) pc -= 1;
    for (auto &lv : p->locals) {
        if (lv.startpc <= pc && pc < lv.endpc) {
            if (idx == 0) {
                v->push(v->stack[ci->base + lv.pos]);
                return lv.name.s->data();
            }
            --idx;
        }
    }
    return nullptr;
}

SQRESULT vm_suspend(SQVM *v) {
    if (v->suspendRequested || v->state == SQ_VMSTATE_SUSPENDED)
        return sq_throwerror(v, "cannot suspend an already suspended vm");
    if (v->calls.empty()) return sq_throwerror(v, "cannot suspend through native calls/metamethods");
    v->suspendRequested = true;
    return -0x5155;
}

// ---- base functions

static SQInteger base_print(HSQUIRRELVM v) {
    Value s;
    v->toString(ARG(1), s);
    if (v->shared->printfn) v->shared->printfn(v, "%s", s.s->data());
    return 0;
}

static SQInteger base_error(HSQUIRRELVM v) {
    Value s;
    v->toString(ARG(1), s);
    if (v->shared->errorfn) v->shared->errorfn(v, "%s", s.s->data());
    return 0;
}

static SQInteger base_array(HSQUIRRELVM v) {
    SQInteger n = ARG(1).toInt();
    if (n < 0) return sq_throwerror(v, "size must be positive");
    Value fill = NARGS > 2 ? ARG(2) : Value();
    Array *a = array_new(v->shared, 0);
    Value av(a, OT_ARRAY);
    ss_account(v->shared, n * 16);
    a->items.assign((size_t)n, fill);
    return ret(v, av);
}

static SQInteger base_type(HSQUIRRELVM v) { return ret(v, v->makeString(type_name(ARG(1).type))); }

static SQInteger base_assert(HSQUIRRELVM v) {
    if (is_false(ARG(1))) return sq_throwerror(v, "assertion failed");
    return 0;
}

static SQInteger base_compilestring(HSQUIRRELVM v) {
    const char *name = NARGS > 2 ? ARG(2).s->data() : "unnamedbuffer";
    Value src = ARG(1);
    if (SQ_FAILED(sq_compilebuffer(v, src.s->data(), src.s->len, name, SQFalse))) return SQ_ERROR;
    return 1;
}

static SQInteger base_getroottable(HSQUIRRELVM v) { return ret(v, v->roottable); }
static SQInteger base_setroottable(HSQUIRRELVM v) {
    Value old = v->roottable;
    v->roottable = ARG(1);
    return ret(v, old);
}
static SQInteger base_getconsttable(HSQUIRRELVM v) { return ret(v, v->shared->consttable); }
static SQInteger base_setconsttable(HSQUIRRELVM v) {
    Value old = v->shared->consttable;
    v->shared->consttable = ARG(1);
    return ret(v, old);
}
static SQInteger base_seterrorhandler(HSQUIRRELVM v) {
    v->errorhandler = ARG(1);
    return 0;
}
static SQInteger base_setdebughook(HSQUIRRELVM v) {
    v->debughook = ARG(1);
    return 0;
}
static SQInteger base_enabledebuginfo(HSQUIRRELVM v) {
    v->shared->debuginfo = !is_false(ARG(1));
    return 0;
}

static SQInteger base_callee(HSQUIRRELVM v) {
    // the caller of callee() is the frame below this native one
    if (v->calls.size() < 2) return sq_throwerror(v, "no closure in the calls stack");
    return ret(v, v->calls[v->calls.size() - 2].callee);
}

// {func, src, line, locals} of the frame `level` levels down the call stack of t.
static Value stackInfosTable(SQVM *v, SQVM *t, SQInteger level) {
    SQStackInfos si;
    if (SQ_FAILED(vm_stackinfos(t, level, &si))) return Value();
    Table *tb = table_new(v->shared);
    Value tv(tb, OT_TABLE);
    tb->newSlot(v->makeString("func"), v->makeString(si.funcname));
    tb->newSlot(v->makeString("src"), v->makeString(si.source));
    tb->newSlot(v->makeString("line"), Value::integer(si.line));
    Table *locals = table_new(v->shared);
    Value lv(locals, OT_TABLE);
    for (SQUnsignedInteger k = 0;; ++k) {
        const char *name = vm_getlocal(t, (SQUnsignedInteger)level, k);
        if (!name) break;
        Value val = t->at(-1);
        t->pop(1);
        locals->newSlot(v->makeString(name), val);
    }
    tb->newSlot(v->makeString("locals"), lv);
    return tv;
}

static SQInteger base_getstackinfos(HSQUIRRELVM v) { return ret(v, stackInfosTable(v, v, ARG(1).toInt())); }

static SQInteger base_collectgarbage(HSQUIRRELVM v) { return ret(v, Value::integer(gc_collect(v))); }
static SQInteger base_resurrectunreachable(HSQUIRRELVM v) {
    gc_collect(v);
    return ret(v, Value());
}

static SQInteger base_newthread(HSQUIRRELVM v) {
    Value fn = ARG(1);
    SQVM *t = sq_newthread(v, 1024);
    (void)t;
    Value tv = v->at(-1);
    v->pop(1);
    t->push(fn);
    return ret(v, tv);
}

static SQInteger base_suspend(HSQUIRRELVM v) {
    v->suspendValue = NARGS > 1 ? ARG(1) : Value();
    // the main VM suspends too: the host's sq_call returns with the value
    if (v->nativeDepth > 2) return sq_throwerror(v, "cannot suspend through native calls/metamethods");
    return vm_suspend(v);
}

static SQInteger base_dummy(HSQUIRRELVM) { return 0; }

// ---- thread machinery

SQRESULT SQVM::wakeup(bool resumedret, bool retvalWanted, bool raiseerror, bool throwerror) {
    if (state != SQ_VMSTATE_SUSPENDED) return sq_throwerror(this, "cannot wakeup a idle thread");
    Value sent;
    if (resumedret && top > base) {
        sent = stack[top - 1];
        pop(1);
    }
    if (calls.empty()) return sq_throwerror(this, "thread has no frames");
    state = SQ_VMSTATE_RUNNING;
    if (suspendTarget >= 0 && !calls.empty()) stack[calls.back().base + suspendTarget] = sent;
    shared->activeVMs.push_back(this);
    Value result;
    bool ok = true;
    nativeDepth++;
    try {
        if (throwerror) {
            // raise inside the thread at the point where it suspended
            errorReported = false;
            if (!handleError(0, raiseerror, false)) throw SQThrow();
        }
        execute(0, raiseerror, false);
        result = std::move(retval);
    } catch (SQThrow &) {
        ok = false;
    } catch (std::bad_alloc &) {
        lasterror = makeString("not enough memory");
        ok = false;
    }
    nativeDepth--;
    shared->activeVMs.pop_back();
    if (!ok) {
        state = SQ_VMSTATE_IDLE;
        calls.clear();
        traps.clear();
        base = 0;
        settop(1);
        return SQ_ERROR;
    }
    if (suspendRequested) {
        suspendRequested = false;
        state = SQ_VMSTATE_SUSPENDED;
        if (retvalWanted) push(suspendValue);
        return SQ_OK;
    }
    state = SQ_VMSTATE_IDLE;
    base = 0;
    settop(1);
    if (retvalWanted) push(result);
    return SQ_OK;
}

static SQInteger thread_call(HSQUIRRELVM v) {
    SQVM *t = ARG(0).th;
    if (t->state != SQ_VMSTATE_IDLE) return sq_throwerror(v, "wrong status");
    if (t->top < 1) return sq_throwerror(v, "the thread has no function");
    Value fn = t->stack[0];
    t->settop(1);
    t->push(v->roottable);
    for (SQInteger k = 1; k < NARGS; ++k) t->push(ARG(k));
    t->state = SQ_VMSTATE_RUNNING;
    t->shared->activeVMs.push_back(t);
    Value result;
    bool ok = true;
    try {
        t->call(fn, NARGS, 1, result, true);
    } catch (SQThrow &) {
        ok = false;
    } catch (std::bad_alloc &) {
        t->lasterror = t->makeString("not enough memory");
        ok = false;
    }
    t->shared->activeVMs.pop_back();
    if (!ok) {
        t->state = SQ_VMSTATE_IDLE;
        t->calls.clear();
        t->base = 0;
        t->settop(1);
        Value e = t->lasterror;
        v->raise(e);
    }
    if (t->suspendRequested) {
        t->suspendRequested = false;
        t->state = SQ_VMSTATE_SUSPENDED;
        return ret(v, t->suspendValue);
    }
    t->state = SQ_VMSTATE_IDLE;
    t->base = 0;
    t->settop(1);
    return ret(v, result);
}

static SQInteger thread_wakeup_common(HSQUIRRELVM v, bool doThrow) {
    SQVM *t = ARG(0).th;
    if (t->state == SQ_VMSTATE_IDLE) return sq_throwerror(v, "cannot wakeup a idle thread");
    if (t->state == SQ_VMSTATE_RUNNING) return sq_throwerror(v, "cannot wakeup a running thread");
    if (doThrow) {
        t->lasterror = NARGS > 1 ? ARG(1) : Value();
    } else {
        t->push(NARGS > 1 ? ARG(1) : Value());
    }
    SQRESULT r = t->wakeup(!doThrow, true, true, doThrow);
    if (SQ_FAILED(r)) {
        Value e = t->lasterror;
        t->base = 0;
        t->settop(1);
        v->raise(e);
    }
    Value out = t->at(-1);
    t->pop(1);
    if (t->state == SQ_VMSTATE_IDLE) {
        t->base = 0;
        t->settop(1);
    }
    return ret(v, out);
}

static SQInteger thread_wakeup(HSQUIRRELVM v) { return thread_wakeup_common(v, false); }
static SQInteger thread_wakeupthrow(HSQUIRRELVM v) { return thread_wakeup_common(v, true); }

static SQInteger thread_getstatus(HSQUIRRELVM v) {
    SQVM *t = ARG(0).th;
    const char *s = t->state == SQ_VMSTATE_IDLE ? "idle" : t->state == SQ_VMSTATE_RUNNING ? "running" : "suspended";
    return ret(v, v->makeString(s));
}

static SQInteger thread_getstackinfos(HSQUIRRELVM v) {
    return ret(v, stackInfosTable(v, ARG(0).th, ARG(1).toInt()));
}

// ---- shared delegate functions

static SQInteger obj_weakref(HSQUIRRELVM v) {
    Value x = ARG(0);
    if (x.isRef()) return ret(v, Value(weakref_get(v->shared, x), OT_WEAKREF));
    return ret(v, x);
}

static SQInteger obj_tostring(HSQUIRRELVM v) {
    Value s;
    v->toString(ARG(0), s);
    return ret(v, s);
}

static SQInteger obj_len(HSQUIRRELVM v) {
    SQInteger n = sq_getsize(v, 1);
    return ret(v, Value::integer(n));
}

static SQInteger obj_rawget(HSQUIRRELVM v) {
    Value self = ARG(0), key = ARG(1), out;
    if (!v->get(self, key, out, true, false)) return sq_throwerror(v, "the index doesn't exist");
    return ret(v, out);
}

static SQInteger obj_rawset(HSQUIRRELVM v) {
    Value self = ARG(0), key = ARG(1), val = ARG(2);
    if (self.type == OT_TABLE) {
        if (key.isNull()) return sq_throwerror(v, "null key");
        self.t->newSlot(key, val);
    } else if (self.type == OT_CLASS) {
        // a class with instances keeps its fields: the write is dropped
        if (!self.cls->locked || val.type == OT_CLOSURE || val.type == OT_NATIVECLOSURE)
            v->newSlot(self, key, val, Value(), false, true);
    } else {
        v->set(self, key, val, true);
    }
    return 0;
}

static SQInteger obj_rawin(HSQUIRRELVM v) {
    Value self = ARG(0), key = ARG(1), out;
    return ret(v, Value::boolean(v->get(self, key, out, true, false)));
}

static SQInteger obj_rawdelete(HSQUIRRELVM v) {
    Value self = ARG(0), key = ARG(1), out;
    Table::Node *n = self.t->find(key);
    if (!n) return 0;
    out = n->val;
    self.t->remove(key);
    return ret(v, out);
}

static SQInteger obj_clear(HSQUIRRELVM v) {
    if (ARG(0).type == OT_TABLE) ARG(0).t->clearAll();
    else ARG(0).a->items.clear();
    return 0;
}

// ---- table

static SQInteger table_setdelegate(HSQUIRRELVM v) {
    Value self = ARG(0), d = ARG(1);
    if (d.type == OT_TABLE)
        for (Table *c = d.t; c; c = c->delegate)
            if (c == self.t) return sq_throwerror(v, "delegate cycle detected");
    Table *nd = d.type == OT_TABLE ? d.t : nullptr;
    if (nd) nd->addref();
    if (self.t->delegate) self.t->delegate->release();
    self.t->delegate = nd;
    return ret(v, self);
}

static SQInteger table_getdelegate(HSQUIRRELVM v) {
    Table *d = ARG(0).t->delegate;
    return ret(v, d ? Value(d, OT_TABLE) : Value());
}

// ---- numbers

static SQInteger num_tofloat(HSQUIRRELVM v) {
    Value &x = ARG(0);
    return ret(v, Value::flt(x.type == OT_FLOAT ? x.f : (SQFloat)x.i));
}
static SQInteger num_tointeger(HSQUIRRELVM v) {
    Value &x = ARG(0);
    return ret(v, Value::integer(x.type == OT_FLOAT ? (SQInteger)x.f : x.i));
}
static SQInteger num_tochar(HSQUIRRELVM v) {
    Value &x = ARG(0);
    char c = (char)(x.type == OT_FLOAT ? (SQInteger)x.f : x.i);
    return ret(v, v->makeString(&c, 1));
}

// ---- strings

static SQInteger str_len(HSQUIRRELVM v) { return ret(v, Value::integer(ARG(0).s->len)); }

// Reads a number from a string as tointeger and tofloat do: text holding a
// '.' (or an 'e' / 'E' when the base does not use it as a digit) is read as
// a float, anything else as an integer in `base` (0: the C prefixes, 0x and
// 0). The text may end in anything after the number, it must not start so.
static bool readNumber(const char *s, int base, Value &out) {
    bool isFloat = false;
    for (const char *e = s; *e; ++e) {
        if (*e == '.' || (base <= 13 && (*e == 'e' || *e == 'E'))) {
            isFloat = true;
            break;
        }
    }
    char *end;
    if (isFloat) {
        double d = strtod(s, &end);
        if (end == s) return false;
        out = Value::flt((SQFloat)d);
    } else {
        long long r = strtoll(s, &end, base);
        if (end == s) return false;
        out = Value::integer((SQInteger)r);
    }
    return true;
}

static SQInteger str_tointeger(HSQUIRRELVM v) {
    int base = NARGS > 1 ? (int)ARG(1).toInt() : 10;
    Value n;
    if (!readNumber(ARG(0).s->data(), base, n)) return sq_throwerror(v, "cannot convert the string");
    return ret(v, Value::integer(n.type == OT_FLOAT ? (SQInteger)n.f : n.i));
}

static SQInteger str_tofloat(HSQUIRRELVM v) {
    Value n;
    if (!readNumber(ARG(0).s->data(), 10, n)) return sq_throwerror(v, "cannot convert the string");
    return ret(v, Value::flt(n.type == OT_FLOAT ? n.f : (SQFloat)n.i));
}

static SQInteger str_slice(HSQUIRRELVM v) {
    String *s = ARG(0).s;
    SQInteger len = s->len;
    SQInteger start = ARG(1).toInt();
    SQInteger end = NARGS > 2 ? ARG(2).toInt() : len;
    if (start < 0) start += len;
    if (end < 0) end += len;
    if (start < 0 || end > len) return sq_throwerror(v, "slice out of range");
    if (start > end) return sq_throwerror(v, "wrong indexes");
    return ret(v, v->makeString(s->data() + start, end - start));
}

static SQInteger str_find(HSQUIRRELVM v) {
    String *s = ARG(0).s;
    String *sub = ARG(1).s;
    SQInteger start = NARGS > 2 ? ARG(2).toInt() : 0;
    // the start must lie inside the string (so nothing is found in ""), and
    // both strings end at their first NUL byte, as C strings do
    if (start < 0 || start >= s->len) return ret(v, Value());
    const char *base = s->data();
    SQInteger end = start + (SQInteger)strnlen(base + start, (size_t)(s->len - start));
    SQInteger n = (SQInteger)strnlen(sub->data(), (size_t)sub->len);
    for (SQInteger k = start; k + n <= end; ++k)
        if (memcmp(base + k, sub->data(), (size_t)n) == 0) return ret(v, Value::integer(k));
    return ret(v, Value());
}

static SQInteger str_case(HSQUIRRELVM v, bool upper) {
    String *s = ARG(0).s;
    std::string t(s->data(), (size_t)s->len);
    for (char &c : t) c = (char)(upper ? toupper((unsigned char)c) : tolower((unsigned char)c));
    return ret(v, v->makeString(t.data(), (SQInteger)t.size()));
}
static SQInteger str_tolower(HSQUIRRELVM v) { return str_case(v, false); }
static SQInteger str_toupper(HSQUIRRELVM v) { return str_case(v, true); }

// ---- arrays

static SQInteger arr_append(HSQUIRRELVM v) {
    ss_account(v->shared, 16);
    ARG(0).a->items.push_back(ARG(1));
    return 0; // the result is null, not the array
}

static SQInteger arr_extend(HSQUIRRELVM v) {
    Value src = ARG(1);
    auto &d = ARG(0).a->items;
    ss_account(v->shared, (SQInteger)src.a->items.size() * 16);
    std::vector<Value> copy = src.a->items;
    for (auto &x : copy) d.push_back(x);
    return 0; // the result is null, not the array
}

static SQInteger arr_pop(HSQUIRRELVM v) {
    auto &it = ARG(0).a->items;
    if (it.empty()) return sq_throwerror(v, "empty array");
    Value last = std::move(it.back());
    it.pop_back();
    return ret(v, last);
}

static SQInteger arr_top(HSQUIRRELVM v) {
    auto &it = ARG(0).a->items;
    if (it.empty()) return sq_throwerror(v, "top() on a empty array");
    return ret(v, it.back());
}

static SQInteger arr_insert(HSQUIRRELVM v) {
    auto &it = ARG(0).a->items;
    SQInteger idx = ARG(1).toInt();
    if (idx < 0 || idx > (SQInteger)it.size()) return sq_throwerror(v, "index out of range");
    ss_account(v->shared, 16);
    it.insert(it.begin() + idx, ARG(2));
    return 0; // the result is null, not the array
}

static SQInteger arr_remove(HSQUIRRELVM v) {
    auto &it = ARG(0).a->items;
    SQInteger idx = ARG(1).toInt();
    if (idx < 0 || idx >= (SQInteger)it.size()) return sq_throwerror(v, "idx out of range");
    Value x = std::move(it[(size_t)idx]);
    it.erase(it.begin() + idx);
    return ret(v, x);
}

static SQInteger arr_resize(HSQUIRRELVM v) {
    auto &it = ARG(0).a->items;
    SQInteger n = ARG(1).toInt();
    if (n < 0) return sq_throwerror(v, "negative size");
    Value fill = NARGS > 2 ? ARG(2) : Value();
    ss_account(v->shared, (n - (SQInteger)it.size()) * 16);
    it.resize((size_t)n, fill);
    return 0; // the result is null, not the array
}

static SQInteger arr_reverse(HSQUIRRELVM v) {
    auto &it = ARG(0).a->items;
    std::reverse(it.begin(), it.end());
    return 0; // the result is null, not the array
}

static SQInteger arr_slice(HSQUIRRELVM v) {
    auto &it = ARG(0).a->items;
    SQInteger len = (SQInteger)it.size();
    SQInteger start = ARG(1).toInt();
    SQInteger end = NARGS > 2 ? ARG(2).toInt() : len;
    if (start < 0) start += len;
    if (end < 0) end += len;
    if (start < 0 || end > len) return sq_throwerror(v, "slice out of range");
    if (start > end) return sq_throwerror(v, "wrong indexes");
    Array *a = array_new(v->shared, 0);
    Value av(a, OT_ARRAY);
    a->items.assign(it.begin() + start, it.begin() + end);
    return ret(v, av);
}

static Value callWith(SQVM *v, const Value &fn, const Value &self, std::initializer_list<Value> args) {
    SQInteger sb = v->top;
    v->push(self);
    for (auto &a : args) v->push(a);
    Value r;
    v->call(fn, (SQInteger)args.size() + 1, sb, r, false);
    v->settop(sb);
    return r;
}

static SQInteger arr_map(HSQUIRRELVM v) {
    Value self = ARG(0), fn = ARG(1);
    Array *out = array_new(v->shared, 0);
    Value ov(out, OT_ARRAY);
    for (size_t k = 0; k < self.a->items.size(); ++k) {
        Value x = self.a->items[k];
        out->items.push_back(callWith(v, fn, self, {x}));
    }
    return ret(v, ov);
}

static SQInteger arr_apply(HSQUIRRELVM v) {
    Value self = ARG(0), fn = ARG(1);
    for (size_t k = 0; k < self.a->items.size(); ++k) {
        Value x = self.a->items[k];
        Value r = callWith(v, fn, self, {x});
        if (k < self.a->items.size()) self.a->items[k] = r;
    }
    return 0;
}

static SQInteger arr_reduce(HSQUIRRELVM v) {
    Value self = ARG(0), fn = ARG(1);
    auto &it = self.a->items;
    if (it.empty()) return 0;
    Value acc = it[0];
    for (size_t k = 1; k < self.a->items.size(); ++k) {
        Value x = self.a->items[k];
        acc = callWith(v, fn, self, {acc, x});
    }
    return ret(v, acc);
}

static SQInteger arr_filter(HSQUIRRELVM v) {
    Value self = ARG(0), fn = ARG(1);
    Array *out = array_new(v->shared, 0);
    Value ov(out, OT_ARRAY);
    for (size_t k = 0; k < self.a->items.size(); ++k) {
        Value x = self.a->items[k];
        Value r = callWith(v, fn, self, {Value::integer((SQInteger)k), x});
        if (!is_false(r)) out->items.push_back(x);
    }
    return ret(v, ov);
}

static SQInteger arr_find(HSQUIRRELVM v) {
    Value self = ARG(0), x = ARG(1);
    for (size_t k = 0; k < self.a->items.size(); ++k)
        if (v->equals(self.a->items[k], x)) return ret(v, Value::integer((SQInteger)k));
    return ret(v, Value());
}

static SQInteger arr_sort(HSQUIRRELVM v) {
    Value self = ARG(0);
    Value fn = NARGS > 1 ? ARG(1) : Value();
    std::vector<Value> items = self.a->items;
    auto cmp = [&](const Value &a, const Value &b) -> SQInteger {
        if (fn.isNull()) return v->compare(a, b);
        Value r = callWith(v, fn, self, {a, b});
        if (r.type != OT_INTEGER && r.type != OT_FLOAT)
            v->raise("numeric value expected as return value of the compare function");
        return r.toInt();
    };
    // heap sort with 1-based child positions root*2 and root*2+1
    auto siftDown = [&](SQInteger root, SQInteger bottom) {
        while (root * 2 <= bottom) {
            SQInteger maxChild;
            if (root * 2 == bottom)
                maxChild = root * 2;
            else if (cmp(items[(size_t)(root * 2)], items[(size_t)(root * 2 + 1)]) > 0)
                maxChild = root * 2;
            else
                maxChild = root * 2 + 1;
            if (cmp(items[(size_t)root], items[(size_t)maxChild]) < 0) {
                std::swap(items[(size_t)root], items[(size_t)maxChild]);
                root = maxChild;
            } else {
                break;
            }
        }
    };
    SQInteger n = (SQInteger)items.size();
    if (n > 1) {
        for (SQInteger i = n / 2; i >= 0; --i) siftDown(i, n - 1);
        for (SQInteger i = n - 1; i >= 1; --i) {
            std::swap(items[0], items[(size_t)i]);
            siftDown(0, i - 1);
        }
    }
    self.a->items = std::move(items);
    return 0;
}

// ---- closures

static SQInteger fn_call(HSQUIRRELVM v) {
    Value fn = ARG(0);
    SQInteger n = NARGS - 1;
    if (n < 1) return sq_throwerror(v, "wrong number of parameters");
    SQInteger sb = v->top;
    SQInteger na = NARGS;
    for (SQInteger k = 1; k < na; ++k) v->push(ARG(k));
    Value r;
    v->callOrThrow(fn, n, sb, r);
    v->settop(sb);
    return ret(v, r);
}

static SQInteger fn_pcall(HSQUIRRELVM v) {
    Value fn = ARG(0);
    SQInteger n = NARGS - 1;
    if (n < 1) return sq_throwerror(v, "wrong number of parameters");
    SQInteger sb = v->top;
    SQInteger na = NARGS;
    for (SQInteger k = 1; k < na; ++k) v->push(ARG(k));
    Value r;
    v->call(fn, n, sb, r, false);
    v->settop(sb);
    return ret(v, r);
}

static SQInteger fn_acall_common(HSQUIRRELVM v, bool raise) {
    Value fn = ARG(0), arr = ARG(1);
    if (arr.a->items.empty()) return sq_throwerror(v, "wrong number of parameters");
    SQInteger sb = v->top;
    std::vector<Value> items = arr.a->items;
    for (auto &x : items) v->push(x);
    Value r;
    v->call(fn, (SQInteger)items.size(), sb, r, raise);
    v->settop(sb);
    return ret(v, r);
}
static SQInteger fn_acall(HSQUIRRELVM v) { return fn_acall_common(v, true); }
static SQInteger fn_pacall(HSQUIRRELVM v) { return fn_acall_common(v, false); }

static SQInteger fn_bindenv(HSQUIRRELVM v) {
    Value fn = ARG(0), env = ARG(1), out;
    if (!env.isRef() || env.type == OT_STRING) return sq_throwerror(v, "invalid environment");
    bind_env(v, fn, env, out);
    return ret(v, out);
}

static SQInteger fn_setroot(HSQUIRRELVM v) {
    if (ARG(0).type != OT_CLOSURE) return sq_throwerror(v, "native closures have no root");
    ARG(0).c->root = ARG(1);
    return 0;
}

static SQInteger fn_getroot(HSQUIRRELVM v) {
    if (ARG(0).type != OT_CLOSURE) return ret(v, v->roottable);
    return ret(v, ARG(0).c->root);
}

static SQInteger fn_getinfos(HSQUIRRELVM v) {
    Value fn = ARG(0);
    Table *t = table_new(v->shared);
    Value tv(t, OT_TABLE);
    if (fn.type == OT_CLOSURE) {
        FuncProto *p = fn.c->proto;
        t->newSlot(v->makeString("native"), Value::boolean(false));
        t->newSlot(v->makeString("name"), p->name);
        t->newSlot(v->makeString("src"), p->source);
        Array *params = array_new(v->shared, 0);
        Value pv(params, OT_ARRAY);
        uint32_t np = (uint32_t)p->nparams + (p->varparams ? 1 : 0);
        params->items.resize(np);
        for (auto &lv : p->locals)
            if (lv.pos < np && lv.startpc == 0) params->items[lv.pos] = lv.name;
        if (p->varparams) params->items.push_back(v->makeString("..."));
        t->newSlot(v->makeString("parameters"), pv);
        Array *defs = array_new(v->shared, 0);
        Value dv(defs, OT_ARRAY);
        defs->items = fn.c->defaults;
        t->newSlot(v->makeString("defparams"), dv);
        t->newSlot(v->makeString("varargs"), Value::integer(p->varparams ? 1 : 0));
    } else {
        NativeClosure *nc = fn.nc;
        t->newSlot(v->makeString("native"), Value::boolean(true));
        t->newSlot(v->makeString("name"), nc->name);
        t->newSlot(v->makeString("paramscheck"), Value::integer(nc->nparamscheck));
        Array *tc = array_new(v->shared, 0);
        Value tcv(tc, OT_ARRAY);
        for (size_t k = 0; k < nc->typecheck.size(); ++k) tc->items.push_back(Value::integer((SQInteger)nc->typecheck[k]));
        t->newSlot(v->makeString("typecheck"), tcv);
    }
    return ret(v, tv);
}

// ---- generators

static SQInteger gen_getstatus(HSQUIRRELVM v) {
    Generator *g = ARG(0).g;
    const char *s = g->state == GEN_RUNNING ? "running" : g->state == GEN_SUSPENDED ? "suspended" : "dead";
    return ret(v, v->makeString(s));
}

// ---- classes and instances

static SQInteger class_instance(HSQUIRRELVM v) { return ret(v, Value(v->createInstance(ARG(0).cls), OT_INSTANCE)); }

static SQInteger class_getattributes(HSQUIRRELVM v) {
    v->push(ARG(1));
    if (SQ_FAILED(sq_getattributes(v, 1))) return SQ_ERROR;
    return 1;
}

static SQInteger class_setattributes(HSQUIRRELVM v) {
    v->push(ARG(1));
    v->push(ARG(2));
    if (SQ_FAILED(sq_setattributes(v, 1))) return SQ_ERROR;
    return 1;
}

static SQInteger class_newmember_common(HSQUIRRELVM v, bool raw) {
    Value self = ARG(0), key = ARG(1), val = ARG(2);
    Value attrs = NARGS > 3 ? ARG(3) : Value();
    bool bstatic = NARGS > 4 ? !is_false(ARG(4)) : false;
    v->newSlot(self, key, val, attrs, bstatic, raw);
    return 0;
}
static SQInteger class_newmember(HSQUIRRELVM v) { return class_newmember_common(v, false); }
static SQInteger class_rawnewmember(HSQUIRRELVM v) { return class_newmember_common(v, true); }

static SQInteger class_getbase(HSQUIRRELVM v) {
    ClassObj *b = ARG(0).cls->base;
    return ret(v, b ? Value(b, OT_CLASS) : Value());
}

static SQInteger inst_getclass(HSQUIRRELVM v) { return ret(v, Value(ARG(0).ins->cls, OT_CLASS)); }

// ---- weak references

static SQInteger weak_ref(HSQUIRRELVM v) {
    WeakRef *w = ARG(0).wr;
    if (!w->target.isRef()) return ret(v, Value());
    return ret(v, Value(w->target.o, w->target.type));
}

// ---- registration

// The default delegates. A table of them is built the first time a script
// looks one of its names up on a value of that type (most scripts never do),
// with the slots inserted in this order.
constexpr NativeDef kTableMethods[] = {
    {"len", obj_len, 1, "t"},
    {"rawget", obj_rawget, 2, "t"},
    {"rawset", obj_rawset, 3, "t"},
    {"rawdelete", obj_rawdelete, 2, "t"},
    {"rawin", obj_rawin, 2, "t"},
    {"weakref", obj_weakref, 1, nullptr},
    {"tostring", obj_tostring, -1, "."},
    {"clear", obj_clear, 1, "."},
    {"setdelegate", table_setdelegate, 2, ".t|o"},
    {"getdelegate", table_getdelegate, 1, "."},
};
constexpr NativeDef kArrayMethods[] = {
    {"len", obj_len, 1, "a"},
    {"append", arr_append, 2, "a"},
    {"push", arr_append, 2, "a"},
    {"extend", arr_extend, 2, "aa"},
    {"pop", arr_pop, 1, "a"},
    {"top", arr_top, 1, "a"},
    {"insert", arr_insert, 3, "an"},
    {"remove", arr_remove, 2, "an"},
    {"resize", arr_resize, -2, "an"},
    {"sort", arr_sort, -1, "ac"},
    {"reverse", arr_reverse, 1, "a"},
    {"slice", arr_slice, -1, "ann"},
    {"weakref", obj_weakref, 1, nullptr},
    {"tostring", obj_tostring, -1, "."},
    {"clear", obj_clear, 1, "."},
    {"map", arr_map, 2, "ac"},
    {"apply", arr_apply, 2, "ac"},
    {"reduce", arr_reduce, 2, "ac"},
    {"filter", arr_filter, 2, "ac"},
    {"find", arr_find, 2, "a."},
};
constexpr NativeDef kStringMethods[] = {
    {"len", str_len, 1, "s"},
    {"tointeger", str_tointeger, -1, "sn"},
    {"tofloat", str_tofloat, 1, "s"},
    {"tostring", obj_tostring, 1, "."},
    {"slice", str_slice, -1, "snn"},
    {"find", str_find, -2, "ssn"},
    {"tolower", str_tolower, 1, "s"},
    {"toupper", str_toupper, 1, "s"},
    {"weakref", obj_weakref, 1, nullptr},
};
constexpr NativeDef kNumberMethods[] = {
    {"tointeger", num_tointeger, 1, "n|b"},
    {"tofloat", num_tofloat, 1, "n|b"},
    {"tostring", obj_tostring, 1, "."},
    {"tochar", num_tochar, 1, "n|b"},
    {"weakref", obj_weakref, 1, nullptr},
};
constexpr NativeDef kClosureMethods[] = {
    {"call", fn_call, -1, "c"},
    {"pcall", fn_pcall, -1, "c"},
    {"acall", fn_acall, 2, "ca"},
    {"pacall", fn_pacall, 2, "ca"},
    {"weakref", obj_weakref, 1, nullptr},
    {"tostring", obj_tostring, 1, "."},
    {"bindenv", fn_bindenv, 2, "c x|y|t"},
    {"setroot", fn_setroot, 2, "ct"},
    {"getroot", fn_getroot, 1, "c"},
    {"getinfos", fn_getinfos, 1, "c"},
};
constexpr NativeDef kGeneratorMethods[] = {
    {"getstatus", gen_getstatus, 1, "g"},
    {"weakref", obj_weakref, 1, nullptr},
    {"tostring", obj_tostring, 1, "."},
};
constexpr NativeDef kThreadMethods[] = {
    {"call", thread_call, -1, "v"},
    {"wakeup", thread_wakeup, -1, "v"},
    {"wakeupthrow", thread_wakeupthrow, -2, "v.b"},
    {"getstatus", thread_getstatus, 1, "v"},
    {"weakref", obj_weakref, 1, nullptr},
    {"tostring", obj_tostring, 1, "."},
    {"getstackinfos", thread_getstackinfos, 2, "vn"},
};
constexpr NativeDef kClassMethods[] = {
    {"getattributes", class_getattributes, 2, "y."},
    {"setattributes", class_setattributes, 3, "y.."},
    {"rawget", obj_rawget, 2, "y"},
    {"rawset", obj_rawset, 3, "y"},
    {"rawin", obj_rawin, 2, "y"},
    {"weakref", obj_weakref, 1, nullptr},
    {"tostring", obj_tostring, 1, "."},
    {"instance", class_instance, 1, "y"},
    {"getbase", class_getbase, 1, "y"},
    {"newmember", class_newmember, -3, "y"},
    {"rawnewmember", class_rawnewmember, -3, "y"},
};
constexpr NativeDef kInstanceMethods[] = {
    {"getclass", inst_getclass, 1, "x"},
    {"rawget", obj_rawget, 2, "x"},
    {"rawset", obj_rawset, 3, "x"},
    {"rawin", obj_rawin, 2, "x"},
    {"weakref", obj_weakref, 1, nullptr},
    {"tostring", obj_tostring, 1, "."},
};
constexpr NativeDef kWeakrefMethods[] = {
    {"ref", weak_ref, 1, "w"},
    {"weakref", obj_weakref, 1, nullptr},
    {"tostring", obj_tostring, 1, "."},
};

struct DelegateDef {
    const NativeDef *fns;
    size_t count;
    uint64_t hashBits; // bit (hash & 63) of each name: most other names miss them all
};
template <size_t N> constexpr uint64_t hashBits(const NativeDef (&fns)[N]) {
    uint64_t bits = 0;
    for (const NativeDef &f : fns) bits |= (uint64_t)1 << (f.name.hash & 63);
    return bits;
}
#define DELEGATE(fns) {fns, sizeof fns / sizeof fns[0], hashBits(fns)}
constexpr DelegateDef kDelegates[DD_COUNT] = {DELEGATE(kTableMethods),     DELEGATE(kArrayMethods),
                                          DELEGATE(kStringMethods),    DELEGATE(kNumberMethods),
                                          DELEGATE(kClosureMethods),   DELEGATE(kGeneratorMethods),
                                          DELEGATE(kThreadMethods),    DELEGATE(kClassMethods),
                                          DELEGATE(kInstanceMethods),  DELEGATE(kWeakrefMethods)};
#undef DELEGATE

bool default_delegate_names(DefaultDelegate kind, String *key) {
    const DelegateDef &d = kDelegates[kind];
    if (!((d.hashBits >> (key->hash & 63)) & 1)) return false;
    for (size_t k = 0; k < d.count; ++k) {
        const StaticName &n = d.fns[k].name;
        if (n.hash == key->hash && n.len == (size_t)key->len && memcmp(n.text, key->data(), n.len) == 0) return true;
    }
    return false;
}

Value build_default_delegate(SharedState *ss, DefaultDelegate kind) {
    const DelegateDef &d = kDelegates[kind];
    Value tv(table_new(ss), OT_TABLE);
    for (size_t k = 0; k < d.count; ++k) add_native(ss, tv.t, d.fns[k]);
    return tv;
}

const NativeDef kBaseFunctions[] = {
    {"print", base_print, 2, nullptr},
    {"error", base_error, 2, nullptr},
    {"array", base_array, -2, ".n"},
    {"type", base_type, 2, nullptr},
    {"assert", base_assert, 2, nullptr},
    {"compilestring", base_compilestring, -2, ".ss"},
    {"getroottable", base_getroottable, 1, nullptr},
    {"setroottable", base_setroottable, 2, nullptr},
    {"getconsttable", base_getconsttable, 1, nullptr},
    {"setconsttable", base_setconsttable, 2, nullptr},
    {"seterrorhandler", base_seterrorhandler, 2, nullptr},
    {"setdebughook", base_setdebughook, 2, nullptr},
    {"enabledebuginfo", base_enabledebuginfo, 2, nullptr},
    {"callee", base_callee, 1, nullptr},
    {"getstackinfos", base_getstackinfos, 2, ".n"},
    {"collectgarbage", base_collectgarbage, 1, nullptr},
    {"resurrectunreachable", base_resurrectunreachable, 1, nullptr},
    {"newthread", base_newthread, 2, ".c"},
    {"suspend", base_suspend, -1, nullptr},
    {"dummy", base_dummy, 0, nullptr},
};

// The base library's root table slots: its functions, then these.
constexpr size_t kBaseCount = sizeof kBaseFunctions / sizeof kBaseFunctions[0];
constexpr StaticName kBaseConstants[] = {"_versionnumber_", "_version_", "_charsize_", "_intsize_", "_floatsize_"};
constexpr size_t kBaseSlots = kBaseCount + sizeof kBaseConstants / sizeof kBaseConstants[0];

static const TableLayout &baseLayout() {
    static const TableLayout layout = [] {
        std::vector<StaticName> keys;
        for (const NativeDef &f : kBaseFunctions) keys.push_back(f.name);
        for (const StaticName &c : kBaseConstants) keys.push_back(c);
        return TableLayout::of(keys.data(), keys.size());
    }();
    return layout;
}

void register_base_lib(SQVM *v) {
    SharedState *ss = v->shared;
    Table *rt = v->roottable.t;
    Value keys[kBaseSlots], vals[kBaseSlots];
    for (size_t k = 0; k < kBaseCount; ++k) {
        keys[k] = str_value(ss, kBaseFunctions[k].name);
        vals[k] = make_native(ss, kBaseFunctions[k], keys[k]);
    }
    static constexpr StaticName versionText = SQUIRREL_VERSION;
    const Value constants[] = {Value::integer(SQUIRREL_VERSION_NUMBER), str_value(ss, versionText), Value::integer(1),
                               Value::integer(8), Value::integer(4)};
    for (size_t k = kBaseCount; k < kBaseSlots; ++k) {
        keys[k] = str_value(ss, kBaseConstants[k - kBaseCount]);
        vals[k] = constants[k - kBaseCount];
    }
    // a fresh root table takes the slots as inserting them one by one would
    // have left them, without growing four times on the way
    if (rt->size() == 0) {
        rt->fill(baseLayout(), keys, vals);
        return;
    }
    for (size_t k = 0; k < kBaseSlots; ++k) rt->newSlot(keys[k], vals[k]);
}

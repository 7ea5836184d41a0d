// The VM: frames, calls, the dispatch loop, generators and exceptions.
#include "sq_state.h"
#include "sq_opcodes.h"
#include <cmath>
#include <cstdlib>

namespace {
constexpr SQInteger kMaxStack = (SQInteger)4 * 1024 * 1024; // slots
constexpr int kMaxNativeDepth = 1000;
constexpr size_t kMaxFrames = 1000000;
// A new VM's stack holds at most this many slots, whatever size was asked:
// it grows on demand, and every slot costs once when the VM is made and
// once when it goes, while most scripts use a few dozen.
constexpr SQInteger kFirstStack = 128;
} // namespace

SQVM *vm_new(SharedState *ss, SQInteger stacksize) {
    SQVM *v = new SQVM();
    v->otype = OT_THREAD;
    v->shared = ss;
    gc_link(ss, v);
    if (stacksize < 64) stacksize = 64;
    v->growStack(stacksize < kFirstStack ? stacksize : kFirstStack);
    v->calls.reserve(16);
    return v;
}

SQVM::~SQVM() {
    closeOuters(0);
    for (SQInteger k = 0; k < stacksize; ++k) stack[k].~Value();
    free(stack);
    if (shared) ss_account(shared, -(int64_t)stacksize * 16);
}

void SQVM::mark(std::vector<Obj *> &work) {
    for (SQInteger k = 0; k < stacksize; ++k)
        if (stack[k].isRef()) work.push_back(stack[k].o);
    for (auto &ci : calls) {
        if (ci.callee.isRef()) work.push_back(ci.callee.o);
        if (ci.gen) work.push_back(ci.gen);
    }
    if (retval.isRef()) work.push_back(retval.o);
    if (debughook.isRef()) work.push_back(debughook.o);
    if (roottable.isRef()) work.push_back(roottable.o);
    if (lasterror.isRef()) work.push_back(lasterror.o);
    if (errorhandler.isRef()) work.push_back(errorhandler.o);
    if (suspendValue.isRef()) work.push_back(suspendValue.o);
    for (Outer *o = openOuters; o; o = o->nextOpen) work.push_back(o);
}

void SQVM::clear() {
    if (state == SQ_VMSTATE_RUNNING) return;
    closeOuters(0);
    // a cleared VM runs nothing more: its stack goes now, with its values, so
    // the destructor has no slots left to walk (a push would make a new one)
    Value *old = stack;
    const SQInteger n = stacksize;
    stack = nullptr;
    stacksize = 0;
    for (SQInteger k = 0; k < n; ++k) old[k].~Value();
    free(old);
    ss_account(shared, -(int64_t)n * 16);
    calls.clear();
    traps.clear();
    top = base = 0;
    roottable.setNull();
    lasterror.setNull();
    errorhandler.setNull();
    suspendValue.setNull();
}

void SQVM::growStack(SQInteger need) {
    if (need <= stacksize) return;
    if (need > kMaxStack) raise("stack overflow");
    SQInteger ns = stacksize ? stacksize : 64;
    while (ns < need) ns *= 2;
    if (ns > kMaxStack) ns = kMaxStack;
    ss_account(shared, (ns - stacksize) * 16);
    Value *n = static_cast<Value *>(malloc((size_t)ns * sizeof(Value)));
    if (!n) throw std::bad_alloc();
    for (SQInteger k = 0; k < stacksize; ++k) {
        new (&n[k]) Value(std::move(stack[k]));
        stack[k].~Value();
    }
    for (SQInteger k = stacksize; k < ns; ++k) new (&n[k]) Value();
    free(stack);
    stack = n;
    stacksize = ns;
}

Outer *SQVM::findOuter(SQInteger idx) {
    Outer **pp = &openOuters;
    while (*pp && (*pp)->idx > idx) pp = &(*pp)->nextOpen;
    if (*pp && (*pp)->idx == idx) return *pp;
    Outer *o = outer_new(shared);
    o->vm = this;
    o->idx = idx;
    o->open = true;
    o->nextOpen = *pp;
    *pp = o;
    o->addref(); // the open list holds a reference
    return o;
}

void SQVM::closeOuters(SQInteger from) {
    while (openOuters && openOuters->idx >= from) {
        Outer *o = openOuters;
        openOuters = o->nextOpen;
        o->closed = stack[o->idx];
        o->open = false;
        o->nextOpen = nullptr;
        o->release();
    }
}

void SQVM::callErrorHandler(const Value &err) {
    if (errorhandler.isNull()) return;
    Value fn = errorhandler;
    // the handler's frame goes above every live frame, which it inspects
    if (!calls.empty()) {
        CallInfo &ci = calls.back();
        SQInteger t = ci.base + (ci.callee.type == OT_CLOSURE ? ci.callee.c->proto->stacksize : 0);
        if (t > top) {
            ensure(t + 8);
            top = t;
        }
    }
    SQInteger sb = top;
    push(roottable);
    push(err);
    Value r;
    bool saved = errorReported;
    errorReported = true;
    Value savedErr = lasterror;
    try {
        call(fn, 2, sb, r, false);
    } catch (...) {
    }
    lasterror = savedErr;
    errorReported = saved;
    settop(sb);
}

void SQVM::callOrThrow(const Value &closure, SQInteger nargs, SQInteger stackbase, Value &ret) {
    call(closure, nargs, stackbase, ret, true);
}

template <bool Tail = false> static void frameSetup(SQVM *v, Closure *c, SQInteger stackbase, SQInteger nargs);

// Native call: `this` at stack[stackbase], nargs values including `this`.
static void callNative(SQVM *v, NativeClosure *nc, const Value &callee, SQInteger stackbase, SQInteger nargs,
                       Value &ret) {
    SQInteger pc = nc->nparamscheck;
    if ((pc > 0 && nargs != pc) || (pc < 0 && nargs < -pc)) v->raise("wrong number of parameters");
    size_t ntc = nc->typecheck.size();
    for (size_t k = 0; k < ntc && (SQInteger)k < nargs; ++k) {
        uint32_t mask = nc->typecheck[k];
        if (mask == (uint32_t)-1) continue;
        const Value &a = v->stack[stackbase + (SQInteger)k];
        uint32_t bit = a.type == OT_NULL ? 0x80000000u : (uint32_t)a.type;
        if (!(mask & bit)) {
            std::string exp;
            static const struct {
                uint32_t m;
                const char *n;
            } names[] = {{0x80000000u, "null"}, {OT_INTEGER, "integer"}, {OT_FLOAT, "float"}, {OT_BOOL, "bool"},
                         {OT_STRING, "string"}, {OT_TABLE, "table"}, {OT_ARRAY, "array"}, {OT_USERDATA, "userdata"},
                         {OT_CLOSURE, "function"}, {OT_NATIVECLOSURE, "function"}, {OT_GENERATOR, "generator"},
                         {OT_USERPOINTER, "userpointer"}, {OT_THREAD, "thread"}, {OT_CLASS, "class"},
                         {OT_INSTANCE, "instance"}, {OT_WEAKREF, "weakref"}};
            for (auto &n : names) {
                if (mask & n.m) {
                    if (!exp.empty()) exp += "|";
                    exp += n.n;
                }
            }
            v->raise("parameter %d has an invalid type '%s' ; expected: '%s'", (int)k, type_name(a.type), exp.c_str());
        }
    }
    if (v->nativeDepth >= kMaxNativeDepth) v->raise("stack overflow");
    v->ensure(stackbase + nargs + 32);
    CallInfo ci;
    ci.callee = callee;
    ci.native = true;
    ci.base = stackbase;
    ci.prevtop = v->top;
    SQInteger savedBase = v->base;
    SQInteger savedTop = v->top;
    v->calls.push_back(std::move(ci));
    v->base = stackbase;
    v->top = stackbase + nargs;
    // free variables of the native are pushed after the arguments
    for (auto &o : nc->outers) v->push(o);
    v->nativeDepth++;
    SQInteger r;
    try {
        r = nc->fn(v);
    } catch (...) {
        // an error leaving a native function is new to the calling level, which
        // reports it again if nothing there catches it (as for call and acall)
        v->errorReported = false;
        v->nativeDepth--;
        for (SQInteger k = savedTop > stackbase + nargs ? savedTop : stackbase + nargs; k < v->top; ++k)
            v->stack[k].setNull();
        v->calls.pop_back();
        v->base = savedBase;
        v->top = savedTop;
        throw;
    }
    v->nativeDepth--;
    if (r > 0 && v->top > v->base)
        ret = v->stack[v->top - 1];
    else
        ret.setNull();
    SQInteger end = v->top;
    for (SQInteger k = stackbase + nargs; k < end; ++k) v->stack[k].setNull();
    v->calls.pop_back();
    v->base = savedBase;
    v->top = savedTop;
    if (r < 0 && !v->suspendRequested) {
        v->errorReported = false;
        throw SQThrow();
    }
}

bool SQVM::call(const Value &closure, SQInteger nargs, SQInteger stackbase, Value &ret, bool raiseerror) {
    switch (closure.type) {
    case OT_NATIVECLOSURE: {
        NativeClosure *nc = closure.nc;
        if (nc->env) {
            Value &t = nc->env->target;
            stack[stackbase] = t;
        }
        callNative(this, nc, closure, stackbase, nargs, ret);
        return true;
    }
    case OT_CLOSURE: {
        Closure *c = closure.c;
        if (c->env) stack[stackbase] = c->env->target;
        if (nativeDepth >= kMaxNativeDepth) raise("stack overflow");
        SQInteger savedTop = top, savedBase = base;
        size_t entry = calls.size();
        frameSetup(this, c, stackbase, nargs);
        if (calls.size() == entry) {
            // a generator was created instead of a frame
            ret = stack[stackbase];
            stack[stackbase].setNull();
            top = savedTop;
            base = savedBase;
            return true;
        }
        calls.back().root = true;
        calls.back().target = -1;
        calls.back().prevtop = savedTop;
        nativeDepth++;
        try {
            execute((SQInteger)entry, raiseerror, false);
        } catch (...) {
            nativeDepth--;
            top = savedTop;
            base = savedBase;
            throw;
        }
        nativeDepth--;
        if (suspendRequested) {
            // the frames stay on this thread's stack until it is woken up
            return true;
        }
        ret = std::move(retval);
        top = savedTop;
        base = savedBase;
        return true;
    }
    case OT_CLASS: {
        Instance *inst = createInstance(closure.cls);
        Value iv(inst, OT_INSTANCE);
        if (!closure.cls->constructor.isNull()) {
            stack[stackbase] = iv;
            Value r;
            Value ctor = closure.cls->constructor;
            call(ctor, nargs, stackbase, r, raiseerror);
        }
        ret = iv;
        return true;
    }
    case OT_INSTANCE:
    case OT_TABLE:
    case OT_USERDATA: {
        Value fn;
        if (getMeta(closure, MT_CALL, fn)) {
            // _call receives the object as this and the original this as first argument
            ensure(top + nargs + 2);
            SQInteger sb = top;
            push(closure);
            for (SQInteger k = 0; k < nargs; ++k) push(stack[stackbase + k]);
            call(fn, nargs + 1, sb, ret, raiseerror);
            settop(sb);
            return true;
        }
        break;
    }
    default: break;
    }
    raise("attempt to call '%s'", type_name(closure.type));
}

// Nulls stack[from, to). Destroying an object may run a release hook that grows
// the stack, so the stack pointer is read again after each destruction.
static inline void clearSlots(SQVM *v, SQInteger from, SQInteger to) {
    Value *p = v->stack + from, *e = v->stack + to;
    for (; p < e; ++p) {
        SQObjectType t = p->type;
        if (t == OT_NULL) continue;
        Obj *o = p->o;
        p->type = OT_NULL;
        p->i = 0;
        if ((t & kRefCounted) && --o->rc == 0) {
            SQInteger at = p - v->stack;
            obj_destroy(o);
            p = v->stack + at;
            e = v->stack + to;
        }
    }
}

// A hook set with setdebughook hears of script calls ('c', line of the
// function's start) and returns ('r', line of the return; once more for each
// frame a returned call replaced, and for frames an error unwinds), with the
// source and the function's name. Hooks are off while it runs; its errors are
// dropped.
__attribute__((noinline, cold)) static void debugHook(SQVM *v, int type, FuncProto *p, int line) {
    if (v->inDebugHook) return;
    v->inDebugHook = true;
    Value fn = v->debughook;
    if (!v->calls.empty()) {
        CallInfo &ci = v->calls.back();
        SQInteger t = ci.base + (ci.callee.type == OT_CLOSURE ? ci.callee.c->proto->stacksize : 0);
        if (t > v->top) {
            v->ensure(t + 8);
            v->top = t;
        }
    }
    SQInteger sb = v->top;
    v->ensure(sb + 8);
    v->push(v->roottable);
    v->push(Value::integer(type));
    v->push(p->source);
    v->push(Value::integer(line));
    v->push(p->name);
    Value r, savedErr = v->lasterror;
    try {
        v->call(fn, 5, sb, r, false);
    } catch (SQThrow &) {
    }
    v->lasterror = savedErr;
    v->settop(sb);
    v->inDebugHook = false;
}

// the line a call event reports: where the function's body starts
static int startLine(const FuncProto *p) { return p->lines.empty() ? 0 : p->lines[0].line; }

// Prepares a frame for closure c whose `this` is at stack[stackbase] with
// nargs values. Generators: stores the new generator at stack[stackbase]
// and pushes no frame.
template <bool Tail> static void frameSetup(SQVM *v, Closure *c, SQInteger stackbase, SQInteger nargs) {
    FuncProto *p = c->proto;
    SQInteger np = p->nparams;
    SQInteger need = stackbase + p->stacksize + 1;
    if (need > v->stacksize) v->growStack(need);
    if (!Tail && v->calls.size() >= kMaxFrames) v->raise("stack overflow");
    Value *s = v->stack + stackbase;
    if (nargs != np) {
        SQInteger ndef = (SQInteger)p->defaultparams.size();
        if (p->varparams) {
            if (nargs < np) v->raise("wrong number of parameters");
            SQInteger nv = nargs - np;
            Array *va = array_new(v->shared, 0);
            Value vv(va, OT_ARRAY);
            va->items.reserve((size_t)nv);
            for (SQInteger k = 0; k < nv; ++k) {
                va->items.push_back(std::move(s[np + k]));
            }
            s[np] = std::move(vv);
            nargs = np + 1;
        } else if (nargs < np && nargs >= np - ndef) {
            for (SQInteger k = nargs; k < np; ++k) s[k] = c->defaults[(size_t)(k - (np - ndef))];
            nargs = np;
        } else {
            v->raise("wrong number of parameters");
        }
    } else if (p->varparams) {
        Array *va = array_new(v->shared, 0);
        s[np] = Value(va, OT_ARRAY);
        nargs = np + 1;
    }
    SQInteger ss = p->stacksize;
    // a tail call also clears what is left of the frame it replaces
    clearSlots(v, stackbase + nargs, Tail ? std::max(stackbase + ss, v->top) : stackbase + ss);
    s = v->stack + stackbase;
    if (p->generator) {
        Generator *g = generator_new(v->shared);
        Value gv(g, OT_GENERATOR);
        g->closure = Value(c, OT_CLOSURE);
        g->stack.resize((size_t)ss);
        for (SQInteger k = 0; k < ss; ++k) g->stack[(size_t)k] = std::move(s[k]);
        g->pc = 0;
        g->state = GEN_SUSPENDED;
        s[0] = std::move(gv);
        if (!v->debughook.isNull()) {
            // creating a generator is a call that returns at once
            debugHook(v, 'c', p, startLine(p));
            debugHook(v, 'r', p, startLine(p));
        }
        return;
    }
    if (Tail) {
        // the running frame becomes the callee's: the caller's target, top and
        // root flag stay, the replaced closure is released last
        CallInfo &ci = v->calls.back();
        Value replaced = std::move(ci.callee);
        ci.callee = Value(c, OT_CLOSURE);
        ci.ip = p->code.data();
        ci.replaced++;
        v->top = stackbase + ss;
        if (!v->debughook.isNull()) debugHook(v, 'c', p, startLine(p));
        return;
    }
    CallInfo &ci = v->calls.emplace_back();
    ci.callee.type = OT_CLOSURE;
    ci.callee.c = c;
    c->addref();
    ci.base = stackbase;
    ci.ip = p->code.data();
    ci.prevtop = v->top;
    v->base = stackbase;
    v->top = stackbase + ss;
    if (!v->debughook.isNull()) debugHook(v, 'c', p, startLine(p));
}


// `return f(...)` with f a script closure that is not a generator: the running
// frame's open outers close, `this` and the arguments move down to its base and
// the callee takes the frame over. Kept out of the dispatch loop.
__attribute__((noinline)) static void tailCall(SQVM *v, int32_t calleeReg, SQInteger nargs) {
    SQInteger b = v->base;
    Value callee = v->stack[b + calleeReg];
    if (v->openOuters && v->openOuters->idx >= b) v->closeOuters(b);
    for (SQInteger k = 0; k < nargs; ++k) v->stack[b + k] = v->stack[b + calleeReg + 1 + k];
    Closure *c = callee.c;
    if (c->env) v->stack[b] = c->env->target;
    frameSetup<true>(v, c, b, nargs);
}

// the frame on top returns, yields or is unwound: the debug hook hears of it
__attribute__((noinline, cold)) static void hookReturn(SQVM *v) {
    CallInfo &ci = v->calls.back();
    FuncProto *p = ci.callee.c->proto;
    size_t pc = ci.ip ? (size_t)(ci.ip - p->code.data()) : 0;
    int line = p->lineAt(pc > 0 ? pc - 1 : 0);
    Value keep = ci.callee; // the hook may drop the last other reference
    for (int32_t k = 0; k <= ci.replaced && !v->debughook.isNull(); ++k) debugHook(v, 'r', p, line);
}

void SQVM::popFrame() {
    if (!debughook.isNull() && calls.back().callee.type == OT_CLOSURE) hookReturn(this);
    CallInfo &ci = calls.back();
    SQInteger b = ci.base;
    if (openOuters && openOuters->idx >= b) closeOuters(b);
    while (!traps.empty() && traps.back().ciIndex >= calls.size() - 1) traps.pop_back();
    SQInteger pt = ci.prevtop;
    clearSlots(this, b, top);
    calls.pop_back();
    top = pt;
    base = calls.empty() ? 0 : calls.back().base;
}

bool SQVM::handleError(SQInteger entry, bool raiseerror, bool transparent) {
    if (!traps.empty() && (SQInteger)traps.back().ciIndex >= entry) {
        Trap t = traps.back();
        traps.pop_back();
        while (calls.size() - 1 > t.ciIndex) {
            CallInfo &ci = calls.back();
            if (ci.gen) {
                ci.gen->state = GEN_DEAD;
                ci.gen->release();
                ci.gen = nullptr;
            }
            popFrame();
        }
        CallInfo &ci = calls.back();
        base = ci.base;
        top = t.top;
        closeOuters(t.top);
        stack[base + t.target] = lasterror;
        ci.ip = t.handler;
        return true;
    }
    if (transparent) return false; // the resumer's frames decide
    if (raiseerror && !errorReported) {
        errorReported = true;
        callErrorHandler(lasterror);
    }
    while ((SQInteger)calls.size() > entry) {
        CallInfo &ci = calls.back();
        if (ci.gen) {
            ci.gen->state = GEN_DEAD;
            ci.gen->release();
            ci.gen = nullptr;
        }
        popFrame();
    }
    return false;
}

void SQVM::execute(SQInteger entry, bool raiseerror, bool transparent) {
    for (;;) {
        try {
            run(entry);
            return;
        } catch (SQThrow &) {
            if (handleError(entry, raiseerror, transparent)) continue;
            throw;
        } catch (std::bad_alloc &) {
            int64_t lim = shared->bytesLimit;
            shared->bytesLimit = INT64_MAX;
            lasterror = makeString("not enough memory");
            errorReported = false;
            shared->bytesLimit = lim;
            if (handleError(entry, raiseerror, transparent)) continue;
            throw SQThrow();
        }
    }
}


#define R (stack + base)
#define K(i) (proto->literals[(size_t)(i)])

static inline bool fastLess(const Value &a, const Value &b, int op, bool &res) {
    if (a.type == OT_INTEGER && b.type == OT_INTEGER) {
        switch (op) {
        case CMP_G: res = a.i > b.i; return true;
        case CMP_GE: res = a.i >= b.i; return true;
        case CMP_L: res = a.i < b.i; return true;
        case CMP_LE: res = a.i <= b.i; return true;
        }
    }
    return false;
}

static bool cmpResult(SQInteger c, int op) {
    switch (op) {
    case CMP_G: return c > 0;
    case CMP_GE: return c >= 0;
    case CMP_L: return c < 0;
    case CMP_LE: return c <= 0;
    }
    return false;
}

// A generator yields: the frame's open outers take their slot's value with them
// and the generator keeps them to open again when it resumes. Kept out of the
// dispatch loop, which it would otherwise slow down.
__attribute__((noinline)) static void suspendOuters(SQVM *v, Generator *g, SQInteger base) {
    while (v->openOuters && v->openOuters->idx >= base) {
        Outer *o = v->openOuters;
        v->openOuters = o->nextOpen;
        o->closed = v->stack[o->idx];
        o->open = false;
        o->nextOpen = nullptr;
        g->outers.emplace_back(Value(o, OT_OUTER), o->idx - base);
        o->release(); // the open list's reference
    }
}

bool SQVM::run(SQInteger entry) {
    // the frame is always calls.back(): nested calls may move the vector, so
    // no pointer into it is kept across instructions
    Closure *cl = calls.back().callee.c;
    FuncProto *proto = cl->proto;
    const Instr *ip = calls.back().ip;
    base = calls.back().base;
    top = base + proto->stacksize;
    SQInteger budget = shared->stepBudget;
#define SAVE() (calls.back().ip = ip)
#define RELOAD_FRAME()                                                                                                 \
    do {                                                                                                               \
        cl = calls.back().callee.c;                                                                                    \
        proto = cl->proto;                                                                                             \
        ip = calls.back().ip;                                                                                          \
        base = calls.back().base;                                                                                      \
    } while (0)
    for (;;) {
        const Instr i = *ip++;
        if (budget >= 0) {
            if (--budget < 0) {
                shared->stepBudget = 0;
                SAVE();
                raise("instruction budget exhausted");
            }
            shared->stepBudget = budget;
        }
        switch (i.op) {
        case OP_LOAD: R[i.a0] = K(i.a1); continue;
        case OP_LOADINT: R[i.a0].setInt(i.a1); continue;
        case OP_LOADFLOAT: {
            float f;
            memcpy(&f, &i.a1, 4);
            R[i.a0].setFloat(f);
            continue;
        }
        case OP_LOADNULLS:
            for (int32_t k = 0; k < i.a1; ++k) R[i.a0 + k].setNull();
            continue;
        case OP_LOADBOOL: R[i.a0].setBool(i.a1 != 0); continue;
        case OP_LOADROOT: {
            if (cl->root.type == OT_WEAKREF) {
                R[i.a0] = cl->root.wr->target;
            } else
                R[i.a0] = cl->root;
            continue;
        }
        case OP_MOVE: R[i.a0] = R[i.a1]; continue;
        case OP_GETK: {
            SAVE();
            const Value &o = R[i.a2];
            const Value &k = K(i.a1);
            if (o.type == OT_TABLE) {
                Table::Node *n = o.t->findString(k.s);
                if (n && n->val.type != OT_WEAKREF) {
                    R[i.a0] = n->val;
                    continue;
                }
            } else if (o.type == OT_INSTANCE) {
                Table::Node *n = o.ins->cls->members->findString(k.s);
                if (n) {
                    SQInteger m = n->val.i;
                    const Value &x = member_value(o.ins->cls, o.ins, m);
                    if (x.type != OT_WEAKREF) {
                        R[i.a0] = x;
                        continue;
                    }
                }
            }
            Value obj = o, out;
            get(obj, k, out, false, true);
            R[i.a0] = std::move(out);
            continue;
        }
        case OP_GET: {
            SAVE();
            const Value &o = R[i.a2];
            const Value &k = R[i.a1];
            if (o.type == OT_ARRAY && k.type == OT_INTEGER) {
                if ((uint64_t)k.i < o.a->items.size() && o.a->items[(size_t)k.i].type != OT_WEAKREF) {
                    R[i.a0] = o.a->items[(size_t)k.i];
                    continue;
                }
            }
            Value obj = o, key = k, out;
            get(obj, key, out, false, true);
            R[i.a0] = std::move(out);
            continue;
        }
        case OP_GETENV: {
            SAVE();
            const Value &k = K(i.a1);
            Value self = R[0], out;
            if (self.type == OT_TABLE) {
                Table::Node *n = self.t->findString(k.s);
                if (n && n->val.type != OT_WEAKREF) {
                    R[i.a0] = n->val;
                    continue;
                }
            } else if (self.type == OT_INSTANCE) {
                Table::Node *n = self.ins->cls->members->findString(k.s);
                if (n) {
                    SQInteger m = n->val.i;
                    const Value &x = member_value(self.ins->cls, self.ins, m);
                    if (x.type != OT_WEAKREF) {
                        R[i.a0] = x;
                        continue;
                    }
                }
            }
            if (!get(self, k, out, false, false)) {
                Value root = cl->root.type == OT_WEAKREF ? cl->root.wr->target : cl->root;
                if (root.type == OT_TABLE) {
                    Table::Node *n = root.t->findString(k.s);
                    if (n && n->val.type != OT_WEAKREF) {
                        R[i.a0] = n->val;
                        continue;
                    }
                }
                if (!get(root, k, out, false, false)) raiseIndex(k);
            }
            R[i.a0] = std::move(out);
            continue;
        }
        case OP_SETK: {
            SAVE();
            const Value &o = R[i.a2];
            const Value &k = K(i.a1);
            if (o.type == OT_TABLE) {
                Table::Node *n = o.t->findString(k.s);
                if (n) {
                    n->val = R[i.a3];
                    continue;
                }
            }
            Value obj = o, val = R[i.a3];
            set(obj, k, val, false);
            continue;
        }
        case OP_SET: {
            SAVE();
            const Value &o = R[i.a2];
            const Value &k = R[i.a1];
            if (o.type == OT_ARRAY && k.type == OT_INTEGER && (uint64_t)k.i < o.a->items.size()) {
                o.a->items[(size_t)k.i] = R[i.a3];
                continue;
            }
            Value obj = o, key = k, val = R[i.a3];
            set(obj, key, val, false);
            continue;
        }
        case OP_SETENV: {
            SAVE();
            const Value &k = K(i.a1);
            const Value &me = R[0];
            if (me.type == OT_TABLE) {
                Table::Node *n = me.t->findString(k.s);
                if (n) {
                    n->val = R[i.a3];
                    continue;
                }
            } else if (me.type == OT_INSTANCE) {
                Table::Node *n = me.ins->cls->members->findString(k.s);
                if (n && (n->val.i & 3) == kMemberField) {
                    me.ins->values[(size_t)(n->val.i >> 2)] = R[i.a3];
                    continue;
                }
            }
            Value self = R[0], val = R[i.a3];
            Value tmp;
            if (self.type != OT_TABLE && get(self, k, tmp, false, false)) {
                set(self, k, val, false);
                continue;
            }
            if (self.type == OT_TABLE && self.t->delegate && get(self, k, tmp, false, false)) {
                set(self, k, val, false);
                continue;
            }
            Value root = cl->root.type == OT_WEAKREF ? cl->root.wr->target : cl->root;
            set(root, k, val, false);
            continue;
        }
        case OP_NEWSLOT: {
            SAVE();
            Value obj = R[i.a2], key = R[i.a1], val = R[i.a3];
            newSlot(obj, key, val, Value(), false, false);
            continue;
        }
        case OP_NEWSLOTA: {
            SAVE();
            Value obj = R[i.a2], key = R[i.a1], val = R[i.a3];
            Value attrs;
            if (i.a0 & 1) attrs = R[i.a1 - 1];
            if (obj.type == OT_CLASS)
                newSlot(obj, key, val, attrs, (i.a0 & 2) != 0, false);
            else
                newSlot(obj, key, val, attrs, false, false);
            continue;
        }
        case OP_DELETE: {
            SAVE();
            Value obj = R[i.a2], key = R[i.a1], out;
            deleteSlot(obj, key, out, false);
            R[i.a0] = std::move(out);
            continue;
        }
        case OP_PREPCALL:
        case OP_PREPCALLK: {
            SAVE();
            Value obj = R[i.a2];
            Value key = i.op == OP_PREPCALLK ? K(i.a1) : R[i.a1];
            Value out;
            bool done = false;
            if (obj.type == OT_INSTANCE && key.type == OT_STRING) {
                Table::Node *n = obj.ins->cls->members->findString(key.s);
                if (n) {
                    SQInteger m = n->val.i;
                    out = member_value(obj.ins->cls, obj.ins, m);
                    done = true;
                }
            } else if (obj.type == OT_TABLE && key.type == OT_STRING) {
                Table::Node *n = obj.t->findString(key.s);
                if (n) {
                    out = n->val;
                    done = true;
                }
            } else if (obj.type == OT_CLASS && key.type == OT_STRING) {
                Table::Node *n = obj.cls->members->findString(key.s);
                if (n) {
                    SQInteger m = n->val.i;
                    out = member_value(obj.cls, nullptr, m);
                    done = true;
                }
            }
            if (!done) get(obj, key, out, false, true);
            deref_weak(out);
            R[i.a0 + 1] = std::move(obj);
            R[i.a0] = std::move(out);
            continue;
        }
        case OP_PREPCALLENV: {
            SAVE();
            const Value &k = K(i.a1);
            if (R[0].type == OT_INSTANCE) {
                Instance *ins = R[0].ins;
                Table::Node *n = ins->cls->members->findString(k.s);
                if (n) {
                    SQInteger m = n->val.i;
                    const Value &x = member_value(ins->cls, ins, m);
                    if (x.type != OT_WEAKREF) {
                        R[i.a0] = x;
                        R[i.a0 + 1] = R[0];
                        continue;
                    }
                }
            }
            Value self = R[0], out;
            bool found = false;
            if (self.type == OT_TABLE) {
                Table::Node *n = self.t->findString(k.s);
                if (n) {
                    out = n->val;
                    deref_weak(out);
                    found = true;
                }
            }
            if (!found && !get(self, k, out, false, false)) {
                Value root = cl->root.type == OT_WEAKREF ? cl->root.wr->target : cl->root;
                if (!get(root, k, out, false, false)) raiseIndex(k);
            }
            R[i.a0] = std::move(out);
            R[i.a0 + 1] = self;
            continue;
        }
        case OP_TAILCALL:
            if (R[i.a1].type == OT_CLOSURE && !R[i.a1].c->proto->generator) {
                SAVE();
                tailCall(this, i.a1, i.a3);
                RELOAD_FRAME();
                continue;
            }
            [[fallthrough]]; // anything else is called as usual, the return follows
        case OP_CALL: {
            SAVE();
            Value &fn = R[i.a1];
            SQInteger sb = base + i.a1 + 1;
            SQInteger nargs = i.a3;
            if (fn.type == OT_CLOSURE) {
                Closure *c = fn.c;
                if (c->env) stack[sb] = c->env->target;
                size_t before = calls.size();
                int32_t target = i.a0;
                SQInteger myBase = base;
                SQInteger myTop = base + proto->stacksize;
                frameSetup(this, c, sb, nargs);
                if (calls.size() == before) {
                    // generator created
                    Value g = std::move(stack[sb]);
                    base = myBase;
                    top = myTop;
                    for (SQInteger k = sb; k < sb + nargs; ++k) stack[k].setNull();
                    R[target] = std::move(g);
                    continue;
                }
                CallInfo &nci = calls.back();
                nci.target = target;
                nci.prevtop = myTop;
                RELOAD_FRAME();
                continue;
            }
            Value f = fn, ret;
            if (fn.type == OT_NATIVECLOSURE) {
                NativeClosure *nc = f.nc;
                if (nc->env) stack[sb] = nc->env->target;
                top = sb + nargs;
                callNative(this, nc, f, sb, nargs, ret);
                top = base + proto->stacksize;
                if (suspendRequested) {
                    // the thread's owner (call/wakeup) consumes the request
                    suspendTarget = i.a0;
                    for (SQInteger k = sb; k < sb + nargs; ++k) stack[k].setNull();
                    SAVE();
                    return false;
                }
            } else {
                top = sb + nargs;
                call(f, nargs, sb, ret, true);
                top = base + proto->stacksize;
            }
            for (SQInteger k = sb; k < sb + nargs; ++k) stack[k].setNull();
            R[i.a0] = std::move(ret);
            continue;
        }
        case OP_GETOUTER: R[i.a0] = cl->outers[(size_t)i.a1]->ref(); continue;
        case OP_SETOUTER: cl->outers[(size_t)i.a1]->ref() = R[i.a2]; continue;
        case OP_CLOSURE: {
            SAVE();
            FuncProto *fp = proto->functions[(size_t)i.a1];
            Closure *nc = closure_new(shared, fp, cl->root);
            Value cv(nc, OT_CLOSURE);
            nc->outers.reserve(fp->outers.size());
            for (auto &oi : fp->outers) {
                Outer *o;
                if (oi.kind == OUTER_LOCAL)
                    o = findOuter(base + oi.src);
                else
                    o = cl->outers[(size_t)oi.src];
                o->addref();
                nc->outers.push_back(o);
            }
            for (size_t k = 0; k < fp->defaultparams.size(); ++k) nc->defaults.push_back(R[i.a2 + (int)k]);
            R[i.a0] = std::move(cv);
            continue;
        }
        case OP_ADD: {
            Value &a = R[i.a2];
            Value &b = R[i.a1];
            if (a.type == OT_INTEGER && b.type == OT_INTEGER) {
                R[i.a0].setInt((SQInteger)((uint64_t)a.i + (uint64_t)b.i));
                continue;
            }
            SAVE();
            Value x = a, y = b;
            arith(OP_ADD, R[i.a0], x, y);
            continue;
        }
        case OP_SUB: {
            Value &a = R[i.a2];
            Value &b = R[i.a1];
            if (a.type == OT_INTEGER && b.type == OT_INTEGER) {
                R[i.a0].setInt((SQInteger)((uint64_t)a.i - (uint64_t)b.i));
                continue;
            }
            SAVE();
            Value x = a, y = b;
            arith(OP_SUB, R[i.a0], x, y);
            continue;
        }
        case OP_MUL:
        case OP_DIV:
        case OP_MOD: {
            SAVE();
            Value x = R[i.a2], y = R[i.a1], out;
            arith(i.op, out, x, y);
            R[i.a0] = std::move(out);
            continue;
        }
        case OP_ADDK: {
            Value &a = R[i.a2];
            if (a.type == OT_INTEGER) {
                R[i.a0].setInt((SQInteger)((uint64_t)a.i + (uint64_t)(SQInteger)i.a1));
                continue;
            }
            SAVE();
            Value x = a, out;
            arith(OP_ADD, out, x, Value::integer(i.a1));
            R[i.a0] = std::move(out);
            continue;
        }
        case OP_BITW: {
            Value &a = R[i.a2];
            Value &b = R[i.a1];
            if (a.type == OT_INTEGER && b.type == OT_INTEGER) {
                SQInteger x = a.i, y = b.i, r = 0;
                switch (i.a3) {
                case BW_AND: r = x & y; break;
                case BW_OR: r = x | y; break;
                case BW_XOR: r = x ^ y; break;
                case BW_SHL: r = (SQInteger)((uint64_t)x << (y & 63)); break;
                case BW_SHR: r = x >> (y & 63); break;
                case BW_USHR: r = (SQInteger)((uint64_t)x >> (y & 63)); break;
                }
                R[i.a0].setInt(r);
                continue;
            }
            SAVE();
            Value x = a, y = b, out;
            bitwise(i.a3, out, x, y);
            R[i.a0] = std::move(out);
            continue;
        }
        case OP_CMP: {
            bool res;
            if (fastLess(R[i.a2], R[i.a1], i.a3, res)) {
                R[i.a0].setBool(res);
                continue;
            }
            SAVE();
            Value x = R[i.a2], y = R[i.a1];
            SQInteger c = compare(x, y);
            if (i.a3 == CMP_3W)
                R[i.a0].setInt(c);
            else
                R[i.a0].setBool(cmpResult(c, i.a3));
            continue;
        }
        case OP_EQ: {
            bool r = equals(R[i.a2], R[i.a1]);
            R[i.a0].setBool(r);
            continue;
        }
        case OP_NE: {
            bool r = !equals(R[i.a2], R[i.a1]);
            R[i.a0].setBool(r);
            continue;
        }
        case OP_JCMP: {
            bool res;
            if (!fastLess(R[i.a2], R[i.a0], i.a3, res)) {
                SAVE();
                Value x = R[i.a2], y = R[i.a0];
                res = cmpResult(compare(x, y), i.a3);
            }
            if (!res) ip += i.a1;
            continue;
        }
        case OP_JMP: ip += i.a1; continue;
        case OP_JZ:
            if (is_false(R[i.a0])) ip += i.a1;
            continue;
        case OP_JNZ:
            if (!is_false(R[i.a0])) ip += i.a1;
            continue;
        case OP_AND:
            if (is_false(R[i.a2])) {
                if (i.a0 != i.a2) R[i.a0] = R[i.a2];
                ip += i.a1;
            }
            continue;
        case OP_OR:
            if (!is_false(R[i.a2])) {
                if (i.a0 != i.a2) R[i.a0] = R[i.a2];
                ip += i.a1;
            }
            continue;
        case OP_NOT: R[i.a0].setBool(is_false(R[i.a1])); continue;
        case OP_NEG: {
            SAVE();
            Value x = R[i.a1], out;
            unaryMinus(out, x);
            R[i.a0] = std::move(out);
            continue;
        }
        case OP_BWNOT: {
            if (R[i.a1].type != OT_INTEGER) {
                SAVE();
                raise("attempt to perform a bitwise op on a %s", type_name(R[i.a1].type));
            }
            R[i.a0].setInt(~R[i.a1].i);
            continue;
        }
        case OP_INCL: {
            Value &l = R[i.a1];
            SQInteger d = (int8_t)i.a3;
            if (l.type == OT_INTEGER) {
                SQInteger old = l.i;
                l.i = (SQInteger)((uint64_t)old + (uint64_t)d);
                if (i.a0 != 255) R[i.a0].setInt(i.a2 ? old : l.i);
                continue;
            }
            SAVE();
            Value old = l, out;
            arith(OP_ADD, out, old, Value::integer(d));
            R[i.a1] = out;
            if (i.a0 != 255) R[i.a0] = i.a2 ? old : out;
            continue;
        }
        case OP_RETURN: {
            Value ret;
            if (i.a0 != 255) ret = R[i.a1];
            if (calls.back().gen) {
                Generator *g = calls.back().gen;
                g->state = GEN_DEAD;
                g->stack.clear();
                g->release();
                calls.back().gen = nullptr;
            }
            bool root = calls.back().root;
            int32_t target = calls.back().target;
            SAVE();
            popFrame();
            if (root || (SQInteger)calls.size() <= entry) {
                retval = std::move(ret);
                return true;
            }
            RELOAD_FRAME();
            top = base + proto->stacksize;
            if (target >= 0) R[target] = std::move(ret);
            continue;
        }
        case OP_NEWTABLE: {
            SAVE();
            Table *t = table_new(shared, (uint32_t)i.a1);
            R[i.a0] = Value(t, OT_TABLE);
            continue;
        }
        case OP_NEWARRAY: {
            SAVE();
            Array *a = array_new(shared, 0);
            a->items.reserve((size_t)i.a1);
            R[i.a0] = Value(a, OT_ARRAY);
            continue;
        }
        case OP_APPEND: {
            SAVE();
            ss_account(shared, 16);
            R[i.a0].a->items.push_back(R[i.a1]);
            continue;
        }
        case OP_PREPFOREACH: R[i.a0].setNull(); continue;
        case OP_FOREACH: {
            SAVE();
            Value &c = R[i.a0];
            Value *kv = &R[i.a2];
            switch (c.type) {
            case OT_ARRAY: {
                SQInteger idx = kv[2].type == OT_INTEGER ? kv[2].i : 0;
                if (idx >= (SQInteger)c.a->items.size()) {
                    ip += i.a1;
                    continue;
                }
                kv[0].setInt(idx);
                kv[1] = c.a->items[(size_t)idx];
                deref_weak(kv[1]);
                kv[2].setInt(idx + 1);
                continue;
            }
            case OT_TABLE: {
                SQInteger idx = kv[2].type == OT_INTEGER ? kv[2].i : 0;
                Value k, v;
                Value cont = c;
                SQInteger n = cont.t->next(idx, k, v);
                if (n < 0) {
                    ip += i.a1;
                    continue;
                }
                kv = &R[i.a2];
                kv[0] = std::move(k);
                kv[1] = std::move(v);
                deref_weak(kv[1]);
                kv[2].setInt(n);
                continue;
            }
            case OT_STRING: {
                SQInteger idx = kv[2].type == OT_INTEGER ? kv[2].i : 0;
                if (idx >= c.s->len) {
                    ip += i.a1;
                    continue;
                }
                kv[0].setInt(idx);
                kv[1].setInt((signed char)c.s->data()[idx]);
                kv[2].setInt(idx + 1);
                continue;
            }
            case OT_CLASS:
            case OT_INSTANCE: {
                Value cont = c;
                Value fn;
                if (cont.type == OT_INSTANCE && getMeta(cont, MT_NEXTI, fn)) {
                    Value prev = kv[2];
                    Value nk;
                    metaCall(cont, MT_NEXTI, 1, &prev, nk);
                    if (nk.isNull()) {
                        ip += i.a1;
                        continue;
                    }
                    Value val;
                    get(cont, nk, val, false, true);
                    kv = &R[i.a2];
                    kv[0] = nk;
                    kv[1] = std::move(val);
                    kv[2] = nk;
                    continue;
                }
                // iterate the members of the class
                ClassObj *cls = cont.type == OT_CLASS ? cont.cls : cont.ins->cls;
                SQInteger idx = kv[2].type == OT_INTEGER ? kv[2].i : 0;
                Value k, v;
                SQInteger n = cls->members->next(idx, k, v);
                if (n < 0) {
                    ip += i.a1;
                    continue;
                }
                Value val;
                get(cont, k, val, true, false);
                kv = &R[i.a2];
                kv[0] = std::move(k);
                kv[1] = std::move(val);
                kv[2].setInt(n);
                continue;
            }
            case OT_GENERATOR: {
                Generator *g = c.g;
                if (g->state == GEN_DEAD) {
                    ip += i.a1;
                    continue;
                }
                SQInteger idx = kv[2].type == OT_INTEGER ? kv[2].i : 0;
                Value gv = c;
                Value out;
                kv[0].setInt(idx);
                resumeGenerator(g, -1, out);
                if (g->state == GEN_DEAD) {
                    // the generator returned: the loop ends
                    ip += i.a1;
                    continue;
                }
                kv = &R[i.a2];
                kv[0].setInt(idx);
                kv[1] = std::move(out);
                kv[2].setInt(idx + 1);
                continue;
            }
            default: {
                Value cont = c;
                Value fn;
                if (cont.type == OT_TABLE || cont.type == OT_USERDATA) {
                }
                raise("cannot iterate %s", type_name(c.type));
            }
            }
        }
        case OP_TYPEOF: {
            SAVE();
            Value x = R[i.a1], out;
            typeOf(x, out);
            R[i.a0] = std::move(out);
            continue;
        }
        case OP_INSTANCEOF: {
            SAVE();
            Value x = R[i.a2], y = R[i.a1];
            R[i.a0].setBool(instanceOf(x, y));
            continue;
        }
        case OP_IN: {
            SAVE();
            Value obj = R[i.a1], key = R[i.a2], out;
            bool r = get(obj, key, out, true, false);
            R[i.a0].setBool(r);
            continue;
        }
        case OP_CLONE: {
            SAVE();
            Value x = R[i.a1], out;
            clone(x, out);
            R[i.a0] = std::move(out);
            continue;
        }
        case OP_YIELD: {
            if (!calls.back().gen) {
                SAVE();
                raise("internal error: yield outside a generator");
            }
            Generator *g = calls.back().gen;
            Value val;
            if (i.a2) val = R[i.a1];
            SQInteger ss = proto->stacksize;
            if (openOuters && openOuters->idx >= base) suspendOuters(this, g, base);
            g->stack.resize((size_t)ss);
            for (SQInteger k = 0; k < ss; ++k) g->stack[(size_t)k] = std::move(R[k]);
            g->pc = (ip - proto->code.data());
            g->target = i.a0;
            g->traps.clear();
            size_t myIndex = calls.size() - 1;
            std::vector<Trap> keep;
            while (!traps.empty() && traps.back().ciIndex == myIndex) {
                Trap t = traps.back();
                traps.pop_back();
                g->traps.insert(g->traps.begin(), {(SQInteger)(t.handler - proto->code.data()), t.target});
            }
            g->state = GEN_SUSPENDED;
            calls.back().gen = nullptr;
            bool root = calls.back().root;
            int32_t target = calls.back().target;
            SAVE();
            popFrame();
            g->release();
            if (root || (SQInteger)calls.size() <= entry) {
                retval = std::move(val);
                return true;
            }
            RELOAD_FRAME();
            top = base + proto->stacksize;
            if (target >= 0) R[target] = std::move(val);
            continue;
        }
        case OP_RESUME: {
            SAVE();
            Value gv = R[i.a1];
            if (gv.type != OT_GENERATOR) raise("trying to resume a '%s',only genenerator can be resumed", type_name(gv.type));
            Value out;
            resumeGenerator(gv.g, -1, out);
            R[i.a0] = std::move(out);
            continue;
        }
        case OP_PUSHTRAP: {
            Trap t;
            t.handler = ip + i.a1;
            t.base = base;
            t.top = base + proto->stacksize;
            t.target = i.a0;
            t.ciIndex = calls.size() - 1;
            traps.push_back(t);
            continue;
        }
        case OP_POPTRAP:
            for (int k = 0; k < i.a0 && !traps.empty(); ++k) traps.pop_back();
            continue;
        case OP_THROW: {
            SAVE();
            Value e = R[i.a0];
            raise(e);
        }
        case OP_CLASS: {
            SAVE();
            ClassObj *basecls = nullptr;
            if (i.a1 >= 0) {
                const Value &b = R[i.a1];
                if (b.type != OT_CLASS) raise("trying to inherit from a %s", type_name(b.type));
                basecls = b.cls;
            }
            ClassObj *c = class_new(shared, basecls);
            Value cv(c, OT_CLASS);
            if (i.a2 != 255) c->attrs = R[i.a2];
            R[i.a0] = cv;
            if (basecls && !basecls->metamethods[MT_INHERITED].isNull()) {
                Value fn = basecls->metamethods[MT_INHERITED];
                SQInteger sb = top;
                push(cv);
                push(c->attrs);
                Value r;
                callOrThrow(fn, 2, sb, r);
                settop(sb);
            }
            continue;
        }
        case OP_GETBASE: {
            Value out;
            if (cl->owner && cl->owner->target.type == OT_CLASS && cl->owner->target.cls->base)
                out = Value(cl->owner->target.cls->base, OT_CLASS);
            R[i.a0] = std::move(out);
            continue;
        }
        case OP_CLOSE: closeOuters(base + i.a0); continue;
        case OP_CMPNULLJ:
            if (!R[i.a0].isNull()) ip += i.a1;
            continue;
        default: SAVE(); raise("invalid instruction");
        }
    }
#undef SAVE
#undef RELOAD_FRAME
}

// Runs generator g until it yields or returns; its value lands in out.
void SQVM::resumeGenerator(Generator *g, int32_t, Value &out) {
    if (g->state == GEN_RUNNING) raise("resuming active generator");
    if (g->state == GEN_DEAD) raise("resuming dead generator");
    Closure *c = g->closure.c;
    FuncProto *p = c->proto;
    SQInteger nb = top;
    ensure(nb + p->stacksize + 1);
    for (SQInteger k = 0; k < p->stacksize; ++k) stack[nb + k] = std::move(g->stack[(size_t)k]);
    if (g->pc > 0 && g->target < 255) stack[nb + g->target].setNull();
    // reopen the suspended frame's outers on the new frame: their values may have been
    // changed through closures while the generator was suspended. The list is kept in
    // descending stack order and the new frame lies above every open outer.
    for (size_t k = g->outers.size(); k-- > 0;) {
        Outer *o = g->outers[k].first.outer;
        SQInteger at = nb + g->outers[k].second;
        stack[at] = std::move(o->closed);
        o->vm = this;
        o->idx = at;
        o->open = true;
        o->nextOpen = openOuters;
        openOuters = o;
        o->addref(); // the open list holds a reference
    }
    g->outers.clear();
    CallInfo ci;
    ci.callee = g->closure;
    ci.base = nb;
    ci.ip = p->code.data() + g->pc;
    ci.prevtop = top;
    ci.gen = g;
    ci.root = true;
    g->addref();
    g->state = GEN_RUNNING;
    SQInteger savedBase = base, savedTop = top;
    calls.push_back(std::move(ci));
    size_t idx = calls.size() - 1;
    for (auto &t : g->traps) {
        Trap tr;
        tr.handler = p->code.data() + t.first;
        tr.base = nb;
        tr.top = nb + p->stacksize;
        tr.target = (int32_t)t.second;
        tr.ciIndex = idx;
        traps.push_back(tr);
    }
    g->traps.clear();
    base = nb;
    top = nb + p->stacksize;
    if (!debughook.isNull()) debugHook(this, 'c', p, g->pc > 0 ? p->lineAt((size_t)g->pc - 1) : startLine(p));
    nativeDepth++;
    try {
        execute((SQInteger)idx, true, true);
    } catch (...) {
        nativeDepth--;
        g->state = GEN_DEAD;
        base = savedBase;
        top = savedTop;
        throw;
    }
    nativeDepth--;
    base = savedBase;
    top = savedTop;
    out = std::move(retval);
}

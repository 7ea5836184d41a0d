// The C API over the VM.
#include "sq_compiler.h"
#include "sq_state.h"
#include "sq_baselib.h"
#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

// Runs body, turning engine errors into SQ_ERROR.
// Sets the last error to a text even when the memory limit has been reached.
SQRESULT apiError(HSQUIRRELVM v, const char *msg) {
    // The limit is lifted while the text is built, because makeString may itself need memory that
    // the limit would refuse. Both the normal path and the catch fall through to the line that
    // restores it.
    int64_t lim = v->shared->bytesLimit;
    v->shared->bytesLimit = INT64_MAX;
    try {
        v->lasterror = v->makeString(msg);
    } catch (...) {
        // If even this allocation fails, the error becomes null and the exception stops here, so
        // the caller still gets a plain SQ_ERROR.
        v->lasterror.setNull();
    }
    v->shared->bytesLimit = lim;
    return SQ_ERROR;
}

// The border between C++ exceptions and C status codes: body does the work through reference
// captures and may throw SQThrow or std::bad_alloc. Results travel out through the captured
// variables, so callers give those a starting value and test the return code before using them.
template <class F> SQRESULT guarded(HSQUIRRELVM v, F body) {
    try {
        body();
        return SQ_OK;
    } catch (SQThrow &) {
        // Nothing is written to lasterror here, so the value the VM left there when it threw is
        // what sq_getlasterror later pushes.
        return SQ_ERROR;
    } catch (std::bad_alloc &) {
        return apiError(v, "not enough memory");
    }
}

// Counts only the values of the current frame. With base 10 and top 13, need(v, 3) holds and
// need(v, 4) does not. Callers that want an object, a key and a value ask for 3.
bool need(HSQUIRRELVM v, SQInteger n) { return v->top - v->base >= n; }

} // namespace

extern "C" {

// Creates the shared state and its main VM, then fills in the names and tables that the VM looks
// up later. An exception during the setup is turned into a null return, so the host must test the
// result.
HSQUIRRELVM sq_open(SQInteger initialstacksize) {
    SharedState *ss = new SharedState();
    try {
        SQVM *v = vm_new(ss, initialstacksize);
        // This reference stands for ss->mainvm and is the one sq_close gives up at the end.
        v->addref();
        ss->mainvm = v;
        // Position matters: entry k ends up in metanames[k], so this list must keep the same order
        // as the MT_ enumerators. Inserting a name in only one of the two places would shift the
        // ones after it.
        static constexpr StaticName mm[MT_COUNT] = {"_add",     "_sub",     "_mul",       "_div",      "_unm",
                                                    "_modulo",  "_set",     "_get",       "_typeof",   "_nexti",
                                                    "_cmp",     "_call",    "_cloned",    "_newslot",  "_delslot",
                                                    "_tostring", "_newmember", "_inherited"};
        static constexpr StaticName constructor = "constructor", self = "this", vargv = "vargv", empty = "";
        for (int k = 0; k < MT_COUNT; ++k) ss->metanames[k] = str_value(ss, mm[k]);
        ss->strConstructor = str_value(ss, constructor);
        ss->strThis = str_value(ss, self);
        ss->strVargv = str_value(ss, vargv);
        ss->strEmpty = str_value(ss, empty);
        // The registry and the const table sit in the shared state, one for all threads. The root
        // table belongs to a VM and can differ between threads.
        ss->registry = Value(table_new(ss), OT_TABLE);
        ss->consttable = Value(table_new(ss), OT_TABLE);
        v->roottable = Value(table_new(ss), OT_TABLE);
        // Runs last, so that the library is registered on a VM whose names, registry and root
        // table are already in place.
        register_base_lib(v);
        return v;
    } catch (...) {
        return nullptr;
    }
}

// The new thread uses the same shared state as friendvm and starts with its root table, error
// handler and foreign pointer. These are copied once, so setting a new one on either VM later does
// not affect the other. The returned pointer is borrowed: the value pushed on friendvm's stack
// keeps the thread alive, and the host must hold it some other way before popping it.
HSQUIRRELVM sq_newthread(HSQUIRRELVM friendvm, SQInteger initialstacksize) {
    SQVM *t = vm_new(friendvm->shared, initialstacksize);
    Value tv(t, OT_THREAD);
    t->roottable = friendvm->roottable;
    t->errorhandler = friendvm->errorhandler;
    t->foreign = friendvm->foreign;
    friendvm->push(tv);
    return t;
}

// Pops the value in either case. A closure or native closure becomes the handler, null removes it,
// and a value of another type leaves the present handler as it was.
void sq_seterrorhandler(HSQUIRRELVM v) {
    if (!need(v, 1)) return;
    // This is a reference into the stack, so it has to be copied into errorhandler before the pop
    // gives up the slot.
    Value &h = v->at(-1);
    if (h.type == OT_CLOSURE || h.type == OT_NATIVECLOSURE || h.type == OT_NULL) v->errorhandler = h;
    v->pop(1);
}

// Tears down the whole state, whichever of its VMs is passed in, so no VM handle of this state may
// be used afterwards. The order is: empty the main stack and host references, pin the objects,
// clear them, drop the roots, unpin, and only then release the main VM and delete the shared
// state.
void sq_close(HSQUIRRELVM v) {
    SharedState *ss = v->shared;
    SQVM *mainvm = ss->mainvm;
    ss->closing = true;
    // settop takes an absolute position, so 0 empties the entire stack and not just the current
    // frame. base has to follow it down.
    mainvm->settop(0);
    mainvm->base = 0;
    ss->hostRefs.clear();
    // break every cycle, then drop the roots
    size_t count = 0;
    // Counted first so that the vector is allocated once at its full size.
    for (Obj *o = ss->gchead; o; o = o->gcnext) ++count;
    std::vector<Obj *> all;
    all.reserve(count);
    for (Obj *o = ss->gchead; o; o = o->gcnext) all.push_back(o);
    // Pins the objects before any is cleared. clear() drops references to other objects, so a
    // table could otherwise free an array that a later step of the loop still has to visit through
    // its raw pointer.
    for (Obj *o : all) o->addref();
    for (Obj *o : all) o->clear();
    ss->registry.setNull();
    ss->consttable.setNull();
    for (auto &m : ss->metanames) m.setNull();
    ss->strConstructor.setNull();
    ss->strThis.setNull();
    ss->strVargv.setNull();
    ss->strEmpty.setNull();
    for (auto &d : ss->delegates) d.setNull();
    // Takes the pins off again. With their links to each other already cut, objects held by
    // nothing else go here, while the main VM still has its reference from sq_open.
    for (Obj *o : all) o->release();
    mainvm->release();
    // anything still linked is garbage held only by itself
    while (ss->gchead) {
        // Detaches what is left on the list. ss is set to null because the shared state is deleted
        // right after, and an object that outlives it must not point to it.
        Obj *o = ss->gchead;
        ss->gchead = o->gcnext;
        if (ss->gchead) ss->gchead->gcprev = nullptr;
        o->gcnext = o->gcprev = nullptr;
        o->ss = nullptr;
    }
    delete ss;
}

// This pair works on one VM, with a new thread starting from a copy. The shared pair below reaches
// a single pointer seen by all VMs of the state.
void sq_setforeignptr(HSQUIRRELVM v, SQUserPointer p) { v->foreign = p; }
SQUserPointer sq_getforeignptr(HSQUIRRELVM v) { return v->foreign; }
void sq_setsharedforeignptr(HSQUIRRELVM v, SQUserPointer p) { v->shared->sharedForeign = p; }
SQUserPointer sq_getsharedforeignptr(HSQUIRRELVM v) { return v->shared->sharedForeign; }

// Both functions are kept in the shared state, so setting them through one thread changes them for
// the others too.
void sq_setprintfunc(HSQUIRRELVM v, SQPRINTFUNCTION printfunc, SQPRINTFUNCTION errfunc) {
    v->shared->printfn = printfunc;
    v->shared->errorfn = errfunc;
}
SQPRINTFUNCTION sq_getprintfunc(HSQUIRRELVM v) { return v->shared->printfn; }
SQPRINTFUNCTION sq_geterrorfunc(HSQUIRRELVM v) { return v->shared->errorfn; }

SQRESULT sq_suspendvm(HSQUIRRELVM v) { return vm_suspend(v); }

SQRESULT sq_wakeupvm(HSQUIRRELVM v, SQBool resumedret, SQBool retval, SQBool raiseerror, SQBool throwerror) {
    return v->wakeup(resumedret != 0, retval != 0, raiseerror != 0, throwerror != 0);
}

SQInteger sq_getvmstate(HSQUIRRELVM v) { return v->state; }

// A value of zero or less means no limit and is stored as INT64_MAX, so that a plain comparison
// works without a special case. The limit covers the whole shared state, not one VM.
void sq_setmemorylimit(HSQUIRRELVM v, SQInteger bytes) {
    v->shared->bytesLimit = bytes > 0 ? bytes : INT64_MAX;
}

// Zero and negative counts are both stored as -1. The budget is held in the shared state, so there
// is one for all threads and not one for each.
void sq_setinstructionlimit(HSQUIRRELVM v, SQInteger count) { v->shared->stepBudget = count > 0 ? count : -1; }
SQInteger sq_getversion(void) { return SQUIRREL_VERSION_NUMBER; }

// ---- compiler

SQRESULT sq_compilebuffer(HSQUIRRELVM v, const SQChar *s, SQInteger size, const SQChar *sourcename,
                          SQBool raiseerror) {
    // An empty buffer is accepted. Only a null pointer or a negative size is refused, the latter
    // before it is cast to size_t.
    if (!s || size < 0) return apiError(v, "invalid buffer");
    std::string err;
    SQInteger line = 0, col = 0;
    FuncProto *p;
    try {
        p = compile_source(v, s, (size_t)size, sourcename ? sourcename : "", err, line, col);
    } catch (std::bad_alloc &) {
        // Lack of memory is treated like a failed compile, so the compiler error handler and the
        // last error report both in the same way.
        p = nullptr;
        err = "not enough memory";
    }
    if (!p) {
        // The handler runs before lasterror is set, so it has to take the message from its
        // arguments. Without raiseerror the failure shows only in the return value and lasterror.
        if (raiseerror && v->shared->compilerErrorHandler)
            v->shared->compilerErrorHandler(v, err.c_str(), sourcename ? sourcename : "", line, col);
        return apiError(v, err.c_str());
    }
    // Holds the prototype from here on. If closure_new throws, pv releases it when the function
    // returns.
    Value pv(p, OT_FUNCPROTO);
    return guarded(v, [&] {
        // The closure keeps the root table that v has now. A later sq_setroottable does not reach
        // it, but sq_setclosureroot does.
        Closure *c = closure_new(v->shared, p, v->roottable);
        v->push(Value(c, OT_CLOSURE));
    });
}

SQRESULT sq_compile(HSQUIRRELVM v, SQLEXREADFUNC read, SQUserPointer p, const SQChar *sourcename,
                    SQBool raiseerror) {
    // The source is collected in full before compiling, since sq_compilebuffer needs one
    // contiguous block and its size.
    std::string buf;
    for (;;) {
        SQInteger c = read(p);
        // Zero is the only end mark, so source text read this way cannot contain a zero byte.
        // Other results are narrowed to one char and appended.
        if (c == 0) break;
        buf += (char)c;
    }
    return sq_compilebuffer(v, buf.data(), (SQInteger)buf.size(), sourcename, raiseerror);
}

void sq_enabledebuginfo(HSQUIRRELVM v, SQBool enable) { v->shared->debuginfo = enable != 0; }
void sq_notifyallexceptions(HSQUIRRELVM v, SQBool enable) { v->shared->notifyAll = enable != 0; }
void sq_setcompilererrorhandler(HSQUIRRELVM v, SQCOMPILERERROR f) { v->shared->compilerErrorHandler = f; }

// ---- stack

void sq_push(HSQUIRRELVM v, SQInteger idx) {
    // An invalid index still pushes something, so the stack grows by one in both cases and the
    // caller's indices from the top stay predictable.
    if (!v->validIndex(idx)) {
        v->push(Value());
        return;
    }
    // Copied out first, so that the push cannot disturb the value being read, even if it moves the
    // stack storage.
    Value x = v->at(idx);
    v->push(x);
}

void sq_pop(HSQUIRRELVM v, SQInteger n) { v->pop(n); }
void sq_poptop(HSQUIRRELVM v) { v->pop(1); }

void sq_remove(HSQUIRRELVM v, SQInteger idx) {
    if (!v->validIndex(idx)) return;
    // The loop needs a position that does not depend on top. With base 10 and top 14, index -3 is
    // slot 11: slots 12 and 13 move down by one, slot 13 is set to null and top becomes 13.
    SQInteger a = v->absIndex(idx);
    for (SQInteger k = a; k < v->top - 1; ++k) v->stack[k] = std::move(v->stack[k + 1]);
    // The freed slot is set to null so that nothing above the new top keeps a reference.
    v->stack[--v->top].setNull();
}

SQInteger sq_gettop(HSQUIRRELVM v) { return v->top - v->base; }

void sq_settop(HSQUIRRELVM v, SQInteger newtop) {
    if (newtop < 0) newtop = 0;
    try {
        // newtop counts from the frame's base while the VM wants an absolute position: base 10 and
        // newtop 3 give 13. Exceptions are swallowed because this function has no way to report
        // them.
        v->settop(v->base + newtop);
    } catch (...) {
    }
}

SQRESULT sq_reservestack(HSQUIRRELVM v, SQInteger nsize) {
    // nsize is the number of extra slots wanted above the present top, not a total size. Growing
    // can throw, which guarded turns into a return code.
    return guarded(v, [&] { v->ensure(v->top + nsize); });
}

// Compares the value below the top with the top one and leaves both on the stack. Zero is also the
// answer when there are fewer than two values or the comparison throws.
SQInteger sq_cmp(HSQUIRRELVM v) {
    if (!need(v, 2)) return 0;
    SQInteger r = 0;
    guarded(v, [&] { r = v->compare(v->at(-2), v->at(-1)); });
    return r;
}

// Copies and does not move: src keeps its value. Unlike sq_push, an invalid index pushes nothing
// on dest.
void sq_move(HSQUIRRELVM dest, HSQUIRRELVM src, SQInteger idx) {
    if (!src->validIndex(idx)) return;
    dest->push(src->at(idx));
}

// ---- object creation

SQUserPointer sq_newuserdata(HSQUIRRELVM v, SQUnsignedInteger size) {
    // The returned pointer leads into the object itself, so it is good only as long as something,
    // at first the stack slot, keeps the userdata alive.
    UserData *u = userdata_new(v->shared, (SQInteger)size);
    v->push(Value(u, OT_USERDATA));
    return u->data();
}

void sq_newtable(HSQUIRRELVM v) { v->push(Value(table_new(v->shared), OT_TABLE)); }
void sq_newtableex(HSQUIRRELVM v, SQInteger cap) {
    // The capacity is only a hint. Values outside 1 to 16777215 become 0 instead of failing, which
    // also keeps the cast to uint32_t in range.
    v->push(Value(table_new(v->shared, cap > 0 && cap < (1 << 24) ? (uint32_t)cap : 0), OT_TABLE));
}
void sq_newarray(HSQUIRRELVM v, SQInteger size) {
    v->push(Value(array_new(v->shared, size > 0 ? size : 0), OT_ARRAY));
}

void sq_newclosure(HSQUIRRELVM v, SQFUNCTION func, SQInteger nfreevars) {
    // If the frame holds fewer values than asked for, the closure is made with no free variables
    // at all, not with a part of them, and the values stay on the stack.
    if (nfreevars < 0 || !need(v, nfreevars)) nfreevars = 0;
    NativeClosure *nc = native_new(v->shared, func, nfreevars);
    // The deepest value becomes the first free variable. With top 15 and three of them, slots 12,
    // 13 and 14 go to outers 0, 1 and 2.
    for (SQInteger k = 0; k < nfreevars; ++k) nc->outers[(size_t)k] = v->stack[v->top - nfreevars + k];
    v->pop(nfreevars);
    v->push(Value(nc, OT_NATIVECLOSURE));
}

SQRESULT sq_setparamscheck(HSQUIRRELVM v, SQInteger nparamscheck, const SQChar *typemask) {
    if (!need(v, 1) || v->at(-1).type != OT_NATIVECLOSURE) return apiError(v, "native closure expected");
    NativeClosure *nc = v->at(-1).nc;
    nc->nparamscheck = nparamscheck;
    // The old type check is dropped first, so passing a null typemask leaves the closure with no
    // type check.
    nc->typecheck.clear();
    if (typemask && !parse_typemask(typemask, nc->typecheck)) return apiError(v, "invalid typemask");
    if (nparamscheck == 0 && typemask) nc->nparamscheck = 0;
    return SQ_OK;
}

SQRESULT sq_bindenv(HSQUIRRELVM v, SQInteger idx) {
    if (!v->validIndex(idx) || !need(v, 1)) return apiError(v, "invalid index");
    Value fn = v->at(idx);
    Value env = v->at(-1);
    if (fn.type != OT_CLOSURE && fn.type != OT_NATIVECLOSURE) return apiError(v, "the target is not a closure");
    // Strings are reference types too, so they need their own test to be refused. Plain values
    // such as numbers and null already fail isRef.
    if (!env.isRef() || env.type == OT_STRING) return apiError(v, "invalid environment");
    return guarded(v, [&] {
        Value out;
        bind_env(v, fn, env, out);
        // The environment is popped only after bind_env has succeeded, so an error leaves the
        // stack as it was. The bound closure then takes its place.
        v->pop(1);
        v->push(out);
    });
}

SQRESULT sq_setclosureroot(HSQUIRRELVM v, SQInteger idx) {
    if (!v->validIndex(idx) || !need(v, 1)) return apiError(v, "invalid index");
    Value fn = v->at(idx);
    Value root = v->at(-1);
    if (fn.type != OT_CLOSURE || root.type != OT_TABLE) return apiError(v, "invalid type");
    // Changes the closure object in place, so other holders of the same closure also run with the
    // new root table from now on.
    fn.c->root = root;
    v->pop(1);
    return SQ_OK;
}

SQRESULT sq_getclosureroot(HSQUIRRELVM v, SQInteger idx) {
    if (!v->validIndex(idx)) return apiError(v, "invalid index");
    Value fn = v->at(idx);
    if (fn.type != OT_CLOSURE) return apiError(v, "invalid type");
    v->push(fn.c->root);
    return SQ_OK;
}

void sq_pushstring(HSQUIRRELVM v, const SQChar *s, SQInteger len) {
    if (!s) {
        v->push(Value());
        return;
    }
    // A negative len means that s ends with a zero char and is measured here. An explicit len is
    // passed on as given, so the text may then contain zero chars.
    v->push(v->makeString(s, len < 0 ? (SQInteger)strlen(s) : len));
}
void sq_pushfloat(HSQUIRRELVM v, SQFloat f) { v->push(Value::flt(f)); }
void sq_pushinteger(HSQUIRRELVM v, SQInteger n) { v->push(Value::integer(n)); }
void sq_pushbool(HSQUIRRELVM v, SQBool b) { v->push(Value::boolean(b != 0)); }
void sq_pushuserpointer(HSQUIRRELVM v, SQUserPointer p) { v->push(Value::userptr(p)); }
void sq_pushnull(HSQUIRRELVM v) { v->push(Value()); }
void sq_pushthread(HSQUIRRELVM v, HSQUIRRELVM thread) { v->push(Value(thread, OT_THREAD)); }

SQObjectType sq_gettype(HSQUIRRELVM v, SQInteger idx) {
    // An invalid index cannot be told from a real null by this result.
    if (!v->validIndex(idx)) return OT_NULL;
    return v->at(idx).type;
}

SQObjectType sq_typeof(HSQUIRRELVM v, SQInteger idx) {
    if (!v->validIndex(idx)) {
        v->push(Value());
        return OT_NULL;
    }
    Value x = v->at(idx);
    Value out;
    // The returned tag is the raw type, while the pushed name is what typeOf makes of the value.
    // Should typeOf fail, the built-in type name is used, so one value is pushed in either case.
    if (SQ_FAILED(guarded(v, [&] { v->typeOf(x, out); }))) out = v->makeString(type_name(x.type));
    v->push(out);
    return x.type;
}

// What is counted depends on the type. A class or instance gives the class's udsize, not its
// number of members. An invalid index or a type without a size gives -1, so 0 remains a real size.
SQInteger sq_getsize(HSQUIRRELVM v, SQInteger idx) {
    if (!v->validIndex(idx)) return -1;
    Value &x = v->at(idx);
    switch (x.type) {
    case OT_STRING: return x.s->len;
    case OT_TABLE: return x.t->size();
    case OT_ARRAY: return (SQInteger)x.a->items.size();
    case OT_USERDATA: return x.ud->size;
    case OT_INSTANCE: return x.ins->cls->udsize;
    case OT_CLASS: return x.cls->udsize;
    default: return -1;
    }
}

SQHash sq_gethash(HSQUIRRELVM v, SQInteger idx) {
    if (!v->validIndex(idx)) return 0;
    // Uses the same hash function as table keys.
    return Table::hashOf(v->at(idx));
}

SQRESULT sq_getbase(HSQUIRRELVM v, SQInteger idx) {
    if (!v->validIndex(idx) || v->at(idx).type != OT_CLASS) return apiError(v, "invalid type");
    ClassObj *b = v->at(idx).cls->base;
    // A class without a base is not an error: null is pushed and the call succeeds.
    v->push(b ? Value(b, OT_CLASS) : Value());
    return SQ_OK;
}

// Expects the object below and the class on top, and pops neither. A top value that is not a class
// answers false and sets no error.
SQBool sq_instanceof(HSQUIRRELVM v) {
    if (!need(v, 2)) return SQFalse;
    Value a = v->at(-2), b = v->at(-1);
    if (b.type != OT_CLASS) return SQFalse;
    return v->instanceOf(a, b) ? SQTrue : SQFalse;
}

void sq_tostring(HSQUIRRELVM v, SQInteger idx) {
    if (!v->validIndex(idx)) {
        v->push(Value());
        return;
    }
    Value x = v->at(idx), out;
    // A failed conversion still leaves a string to push, so the stack grows by one just as in the
    // good case.
    if (SQ_FAILED(guarded(v, [&] { v->toString(x, out); }))) out = v->makeString("");
    v->push(out);
}

// Applies the script's own truth test to a value of whatever type, and reads an invalid index as
// false. sq_getbool is the strict version that takes only real bools.
void sq_tobool(HSQUIRRELVM v, SQInteger idx, SQBool *b) {
    *b = v->validIndex(idx) && !is_false(v->at(idx)) ? SQTrue : SQFalse;
}

// The pointer written to c is borrowed from the string object and must not be used once nothing
// holds that string any more.
SQRESULT sq_getstring(HSQUIRRELVM v, SQInteger idx, const SQChar **c) {
    if (!v->validIndex(idx) || v->at(idx).type != OT_STRING) return apiError(v, "string expected");
    *c = v->at(idx).s->data();
    return SQ_OK;
}

SQRESULT sq_getinteger(HSQUIRRELVM v, SQInteger idx, SQInteger *i) {
    if (!v->validIndex(idx)) return apiError(v, "invalid index");
    Value &x = v->at(idx);
    switch (x.type) {
    case OT_INTEGER: *i = x.i; return SQ_OK;
    // The fraction is cut off toward zero, so 3.9 gives 3 and -3.9 gives -3.
    case OT_FLOAT: *i = (SQInteger)x.f; return SQ_OK;
    case OT_BOOL: *i = x.i; return SQ_OK;
    default: return apiError(v, "integer expected");
    }
}

SQRESULT sq_getfloat(HSQUIRRELVM v, SQInteger idx, SQFloat *f) {
    if (!v->validIndex(idx)) return apiError(v, "invalid index");
    Value &x = v->at(idx);
    // Stricter than sq_getinteger: a bool is refused here, though it is accepted there as 0 or 1.
    switch (x.type) {
    case OT_INTEGER: *f = (SQFloat)x.i; return SQ_OK;
    case OT_FLOAT: *f = x.f; return SQ_OK;
    default: return apiError(v, "float expected");
    }
}

SQRESULT sq_getbool(HSQUIRRELVM v, SQInteger idx, SQBool *b) {
    if (!v->validIndex(idx) || v->at(idx).type != OT_BOOL) return apiError(v, "bool expected");
    *b = v->at(idx).i ? SQTrue : SQFalse;
    return SQ_OK;
}

SQRESULT sq_getthread(HSQUIRRELVM v, SQInteger idx, HSQUIRRELVM *thread) {
    if (!v->validIndex(idx) || v->at(idx).type != OT_THREAD) return apiError(v, "thread expected");
    *thread = v->at(idx).th;
    return SQ_OK;
}

SQRESULT sq_getuserpointer(HSQUIRRELVM v, SQInteger idx, SQUserPointer *p) {
    if (!v->validIndex(idx) || v->at(idx).type != OT_USERPOINTER) return apiError(v, "userpointer expected");
    *p = v->at(idx).p;
    return SQ_OK;
}

SQRESULT sq_getuserdata(HSQUIRRELVM v, SQInteger idx, SQUserPointer *p, SQUserPointer *typetag) {
    if (!v->validIndex(idx) || v->at(idx).type != OT_USERDATA) return apiError(v, "userdata expected");
    UserData *u = v->at(idx).ud;
    // Both outputs are optional, so a caller may ask for just the data or just the tag.
    if (p) *p = u->data();
    if (typetag) *typetag = u->typetag;
    return SQ_OK;
}

SQRESULT sq_settypetag(HSQUIRRELVM v, SQInteger idx, SQUserPointer typetag) {
    if (!v->validIndex(idx)) return apiError(v, "invalid index");
    Value &x = v->at(idx);
    // Tags go on userdata and classes. An instance has none of its own: sq_gettypetag reads the
    // tag of its class, so tagging a class reaches its present and future instances alike.
    if (x.type == OT_USERDATA) x.ud->typetag = typetag;
    else if (x.type == OT_CLASS) x.cls->typetag = typetag;
    else return apiError(v, "invalid object type");
    return SQ_OK;
}

SQRESULT sq_gettypetag(HSQUIRRELVM v, SQInteger idx, SQUserPointer *typetag) {
    if (!v->validIndex(idx)) return apiError(v, "invalid index");
    Value &x = v->at(idx);
    if (x.type == OT_USERDATA) *typetag = x.ud->typetag;
    else if (x.type == OT_CLASS) *typetag = x.cls->typetag;
    else if (x.type == OT_INSTANCE) *typetag = x.ins->cls->typetag;
    else return apiError(v, "invalid object type");
    return SQ_OK;
}

void sq_setreleasehook(HSQUIRRELVM v, SQInteger idx, SQRELEASEHOOK hook) {
    if (!v->validIndex(idx)) return;
    Value &x = v->at(idx);
    // Other types are ignored without an error, as the function returns nothing.
    if (x.type == OT_USERDATA) x.ud->hook = hook;
    else if (x.type == OT_INSTANCE) x.ins->hook = hook;
    else if (x.type == OT_CLASS) x.cls->hook = hook;
}

// Hands out one buffer shared by the whole state. A later call returns the same memory, or moves
// it if more is needed, so the pointer and its contents hold only until the next call. The buffer
// never shrinks here.
SQChar *sq_getscratchpad(HSQUIRRELVM v, SQInteger minsize) {
    if (minsize < 0) minsize = 0;
    // One char more than asked for is kept, so even a minsize of 0 yields a real buffer.
    if ((SQInteger)v->shared->scratch.size() < minsize + 1) v->shared->scratch.resize((size_t)minsize + 1);
    return v->shared->scratch.data();
}

SQRESULT sq_getclosureinfo(HSQUIRRELVM v, SQInteger idx, SQUnsignedInteger *nparams, SQUnsignedInteger *nfreevars) {
    if (!v->validIndex(idx)) return apiError(v, "invalid index");
    Value &x = v->at(idx);
    if (x.type == OT_CLOSURE) {
        *nparams = (SQUnsignedInteger)x.c->proto->nparams;
        *nfreevars = x.c->outers.size();
        return SQ_OK;
    }
    // For a native closure nparams is the check count set with sq_setparamscheck, not a true
    // parameter count. As it is cast to unsigned, a negative count shows up as a very large
    // number.
    if (x.type == OT_NATIVECLOSURE) {
        *nparams = (SQUnsignedInteger)x.nc->nparamscheck;
        *nfreevars = x.nc->outers.size();
        return SQ_OK;
    }
    return apiError(v, "the object is not a closure");
}

SQRESULT sq_getclosurename(HSQUIRRELVM v, SQInteger idx) {
    if (!v->validIndex(idx)) return apiError(v, "invalid index");
    Value x = v->at(idx);
    if (x.type == OT_CLOSURE) v->push(x.c->proto->name);
    else if (x.type == OT_NATIVECLOSURE) v->push(x.nc->name);
    else return apiError(v, "the object is not a closure");
    return SQ_OK;
}

SQRESULT sq_setnativeclosurename(HSQUIRRELVM v, SQInteger idx, const SQChar *name) {
    if (!v->validIndex(idx) || v->at(idx).type != OT_NATIVECLOSURE) return apiError(v, "native closure expected");
    v->at(idx).nc->name = v->makeString(name);
    return SQ_OK;
}

SQRESULT sq_setinstanceup(HSQUIRRELVM v, SQInteger idx, SQUserPointer p) {
    if (!v->validIndex(idx) || v->at(idx).type != OT_INSTANCE) return apiError(v, "the object is not a class instance");
    // Only the raw pointer is stored. Whoever owns the memory behind it must keep it alive, or
    // free it through a release hook.
    v->at(idx).ins->up = p;
    return SQ_OK;
}

SQRESULT sq_getinstanceup(HSQUIRRELVM v, SQInteger idx, SQUserPointer *p, SQUserPointer typetag) {
    if (!v->validIndex(idx) || v->at(idx).type != OT_INSTANCE) return apiError(v, "the object is not a class instance");
    Instance *ins = v->at(idx).ins;
    // A null typetag skips the check and accepts an instance of any class.
    if (typetag) {
        bool ok = false;
        // Walks from the instance's class up through its bases, so an instance of a derived class
        // also passes for the tag of an ancestor. If B extends A and A's tag is asked for, B is
        // looked at first and then A matches.
        for (ClassObj *c = ins->cls; c; c = c->base)
            if (c->typetag == typetag) ok = true;
        if (!ok) return apiError(v, "invalid type tag");
    }
    *p = ins->up;
    return SQ_OK;
}

SQRESULT sq_setclassudsize(HSQUIRRELVM v, SQInteger idx, SQInteger udsize) {
    if (!v->validIndex(idx) || v->at(idx).type != OT_CLASS) return apiError(v, "the object is not a class");
    v->at(idx).cls->udsize = udsize;
    return SQ_OK;
}

SQRESULT sq_newclass(HSQUIRRELVM v, SQBool hasbase) {
    ClassObj *b = nullptr;
    if (hasbase) {
        if (!need(v, 1) || v->at(-1).type != OT_CLASS) return apiError(v, "invalid base type");
        b = v->at(-1).cls;
    }
    // The base is popped only after this line, because b is a raw pointer and the stack slot is
    // what keeps that class alive while class_new uses it.
    Value cv(class_new(v->shared, b), OT_CLASS);
    if (hasbase) v->pop(1);
    v->push(cv);
    return SQ_OK;
}

SQRESULT sq_createinstance(HSQUIRRELVM v, SQInteger idx) {
    if (!v->validIndex(idx) || v->at(idx).type != OT_CLASS) return apiError(v, "the object is not a class");
    v->push(Value(v->createInstance(v->at(idx).cls), OT_INSTANCE));
    return SQ_OK;
}

SQRESULT sq_setattributes(HSQUIRRELVM v, SQInteger idx) {
    if (!v->validIndex(idx) || v->at(idx).type != OT_CLASS || !need(v, 2)) return apiError(v, "the object is not a class");
    // The three values are copied before the pop because idx may count from the top and would mean
    // another slot afterwards.
    Value cls = v->at(idx), key = v->at(-2), val = v->at(-1);
    v->pop(2);
    // A null key stands for the attributes of the class itself and not of a member. In both cases
    // the previous value is pushed, so key and value are replaced by one result.
    if (key.isNull()) {
        Value old = cls.cls->attrs;
        cls.cls->attrs = val;
        v->push(old);
        return SQ_OK;
    }
    // The members table maps a name to an integer, not to the member's value. member_entry turns
    // that integer into the entry that carries the attributes.
    Table::Node *n = cls.cls->members->find(key);
    if (!n) return apiError(v, "wrong index");
    ClassMember &m = member_entry(cls.cls, n->val.i);
    Value old = m.attrs;
    m.attrs = val;
    v->push(old);
    return SQ_OK;
}

SQRESULT sq_getattributes(HSQUIRRELVM v, SQInteger idx) {
    if (!v->validIndex(idx) || v->at(idx).type != OT_CLASS || !need(v, 1)) return apiError(v, "the object is not a class");
    Value cls = v->at(idx), key = v->at(-1);
    // The key is consumed even when the lookup fails below, so on an error the stack is one
    // shorter than before.
    v->pop(1);
    if (key.isNull()) {
        v->push(cls.cls->attrs);
        return SQ_OK;
    }
    Table::Node *n = cls.cls->members->find(key);
    if (!n) return apiError(v, "wrong index");
    ClassMember &m = member_entry(cls.cls, n->val.i);
    v->push(m.attrs);
    return SQ_OK;
}

SQRESULT sq_getclass(HSQUIRRELVM v, SQInteger idx) {
    if (!v->validIndex(idx) || v->at(idx).type != OT_INSTANCE) return apiError(v, "the object is not a class instance");
    v->push(Value(v->at(idx).ins->cls, OT_CLASS));
    return SQ_OK;
}

void sq_weakref(HSQUIRRELVM v, SQInteger idx) {
    if (!v->validIndex(idx)) {
        v->push(Value());
        return;
    }
    Value x = v->at(idx);
    // Strings and plain values are pushed unchanged instead of being wrapped, so the result is not
    // always an OT_WEAKREF.
    if (x.isRef() && x.type != OT_STRING) {
        v->push(Value(weakref_get(v->shared, x), OT_WEAKREF));
    } else {
        v->push(x);
    }
}

SQRESULT sq_getdefaultdelegate(HSQUIRRELVM v, SQObjectType t) {
    Table *d = nullptr;
    // Getting the delegate may throw, hence the guard. A null result without an exception means
    // that the type has none, and is reported separately.
    SQRESULT r = guarded(v, [&] { d = v->delegateOf(t); });
    if (SQ_FAILED(r)) return r;
    if (!d) return apiError(v, "the type doesn't have a default delegate");
    v->push(Value(d, OT_TABLE));
    return SQ_OK;
}

// ---- object manipulation

void sq_pushroottable(HSQUIRRELVM v) { v->push(v->roottable); }
void sq_pushregistrytable(HSQUIRRELVM v) { v->push(v->shared->registry); }
void sq_pushconsttable(HSQUIRRELVM v) { v->push(v->shared->consttable); }

void sq_setroottable(HSQUIRRELVM v) {
    if (!need(v, 1)) return;
    Value t = v->at(-1);
    // Null is allowed as a root table, whereas sq_setconsttable insists on a real table. A value
    // of another type is not taken and stays on the stack.
    if (t.type == OT_TABLE || t.type == OT_NULL) {
        v->roottable = t;
        v->pop(1);
    }
}

void sq_setconsttable(HSQUIRRELVM v) {
    if (!need(v, 1)) return;
    Value t = v->at(-1);
    if (t.type == OT_TABLE) {
        v->shared->consttable = t;
        v->pop(1);
    }
}

SQRESULT sq_newslot(HSQUIRRELVM v, SQInteger idx, SQBool bstatic) {
    // Three values are needed: the target, the key and the new value on top.
    if (!v->validIndex(idx) || !need(v, 3)) return apiError(v, "not enough params in the stack");
    Value self = v->at(idx);
    if (self.type != OT_TABLE && self.type != OT_CLASS) return apiError(v, "invalid type");
    Value key = v->at(-2), val = v->at(-1);
    if (key.isNull()) return apiError(v, "null key");
    SQRESULT r = guarded(v, [&] { v->newSlot(self, key, val, Value(), bstatic != 0, false); });
    // Key and value are popped only on success. After an error they are still there, so the caller
    // has to restore the stack itself; sq_set works the same way.
    if (SQ_SUCCEEDED(r)) v->pop(2);
    return r;
}

SQRESULT sq_deleteslot(HSQUIRRELVM v, SQInteger idx, SQBool pushval) {
    if (!v->validIndex(idx) || !need(v, 2)) return apiError(v, "not enough params in the stack");
    Value self = v->at(idx), key = v->at(-1), out;
    SQRESULT r = guarded(v, [&] { v->deleteSlot(self, key, out, false); });
    // On failure the key stays on the stack, unlike in sq_rawdeleteslot, which pops it either way.
    if (SQ_FAILED(r)) return r;
    v->pop(1);
    if (pushval) v->push(out);
    return SQ_OK;
}

SQRESULT sq_set(HSQUIRRELVM v, SQInteger idx) {
    if (!v->validIndex(idx) || !need(v, 3)) return apiError(v, "not enough params in the stack");
    Value self = v->at(idx), key = v->at(-2), val = v->at(-1);
    SQRESULT r = guarded(v, [&] { v->set(self, key, val, false); });
    if (SQ_SUCCEEDED(r)) v->pop(2);
    return r;
}

SQRESULT sq_get(HSQUIRRELVM v, SQInteger idx) {
    if (!v->validIndex(idx) || !need(v, 2)) return apiError(v, "not enough params in the stack");
    Value self = v->at(idx), key = v->at(-1), out;
    bool found = false;
    // A missing key comes back as false and a failing lookup as an exception. The caller sees
    // SQ_ERROR for both, with the key popped. On success the value takes the key's place.
    SQRESULT r = guarded(v, [&] { found = v->get(self, key, out, false, false); });
    if (SQ_FAILED(r)) {
        v->pop(1);
        return r;
    }
    v->pop(1);
    if (!found) return apiError(v, "the index doesn't exist");
    v->push(out);
    return SQ_OK;
}

SQRESULT sq_rawget(HSQUIRRELVM v, SQInteger idx) {
    if (!v->validIndex(idx) || !need(v, 2)) return apiError(v, "not enough params in the stack");
    Value self = v->at(idx), key = v->at(-1), out;
    bool found = false;
    // Raw access is limited to types that store their own elements. The key is popped here as
    // well, so from this point on each way out has consumed it.
    if (self.type != OT_TABLE && self.type != OT_ARRAY && self.type != OT_CLASS && self.type != OT_INSTANCE) {
        v->pop(1);
        return apiError(v, "rawget works only on array/table/instance and class");
    }
    SQRESULT r = guarded(v, [&] { found = v->get(self, key, out, true, false); });
    v->pop(1);
    if (SQ_FAILED(r)) return r;
    if (!found) return apiError(v, "the index doesn't exist");
    v->push(out);
    return SQ_OK;
}

SQRESULT sq_rawset(HSQUIRRELVM v, SQInteger idx) {
    if (!v->validIndex(idx) || !need(v, 3)) return apiError(v, "not enough params in the stack");
    Value self = v->at(idx), key = v->at(-2), val = v->at(-1);
    if (key.isNull()) {
        v->pop(2);
        return apiError(v, "null key");
    }
    // Tables are written directly, which creates the key if it is not there. Classes go through
    // newSlot and the remaining types through set, both with the raw flag on.
    SQRESULT r = guarded(v, [&] {
        if (self.type == OT_TABLE)
            self.t->newSlot(key, val);
        else if (self.type == OT_CLASS) {
            // a class with instances keeps its fields: the write is dropped
            if (!self.cls->locked || val.type == OT_CLOSURE || val.type == OT_NATIVECLOSURE)
                v->newSlot(self, key, val, Value(), false, true);
        } else
            v->set(self, key, val, true);
    });
    // Key and value go whatever the outcome, while sq_set keeps them after an error. Code that
    // switches between the two must adjust its cleanup.
    v->pop(2);
    return r;
}

SQRESULT sq_rawdeleteslot(HSQUIRRELVM v, SQInteger idx, SQBool pushval) {
    if (!v->validIndex(idx) || !need(v, 2)) return apiError(v, "not enough params in the stack");
    Value self = v->at(idx), key = v->at(-1), out;
    SQRESULT r = guarded(v, [&] { v->deleteSlot(self, key, out, true); });
    v->pop(1);
    if (SQ_FAILED(r)) return r;
    if (pushval) v->push(out);
    return SQ_OK;
}

SQRESULT sq_newmember(HSQUIRRELVM v, SQInteger idx, SQBool bstatic) {
    if (!v->validIndex(idx) || !need(v, 4) || v->at(idx).type != OT_CLASS) return apiError(v, "invalid class");
    // The order from the bottom is key, value, attributes, and the three are popped only on
    // success.
    Value self = v->at(idx), key = v->at(-3), val = v->at(-2), attrs = v->at(-1);
    SQRESULT r = guarded(v, [&] { v->newSlot(self, key, val, attrs, bstatic != 0, false); });
    if (SQ_SUCCEEDED(r)) v->pop(3);
    return r;
}

SQRESULT sq_rawnewmember(HSQUIRRELVM v, SQInteger idx, SQBool bstatic) {
    if (!v->validIndex(idx) || !need(v, 4) || v->at(idx).type != OT_CLASS) return apiError(v, "invalid class");
    Value self = v->at(idx), key = v->at(-3), val = v->at(-2), attrs = v->at(-1);
    // Differs from sq_newmember only in the last argument, which asks for the raw form of newSlot.
    SQRESULT r = guarded(v, [&] { v->newSlot(self, key, val, attrs, bstatic != 0, true); });
    if (SQ_SUCCEEDED(r)) v->pop(3);
    return r;
}

SQRESULT sq_arrayappend(HSQUIRRELVM v, SQInteger idx) {
    if (!v->validIndex(idx) || !need(v, 2) || v->at(idx).type != OT_ARRAY) return apiError(v, "array expected");
    Value a = v->at(idx);
    SQRESULT r = guarded(v, [&] {
        // The charge comes before the append, so if it throws, the array is unchanged and the
        // value is still on the stack. The same 16 per element is used in sq_arrayresize.
        ss_account(v->shared, 16);
        a.a->items.push_back(v->at(-1));
    });
    if (SQ_SUCCEEDED(r)) v->pop(1);
    return r;
}

SQRESULT sq_arraypop(HSQUIRRELVM v, SQInteger idx) {
    if (!v->validIndex(idx) || v->at(idx).type != OT_ARRAY) return apiError(v, "array expected");
    Array *a = v->at(idx).a;
    if (a->items.empty()) return apiError(v, "empty array");
    // Moved into a local before the slot is removed, so the element stays referenced until it is
    // on the stack.
    Value last = std::move(a->items.back());
    a->items.pop_back();
    v->push(last);
    return SQ_OK;
}

SQRESULT sq_arrayresize(HSQUIRRELVM v, SQInteger idx, SQInteger newsize) {
    if (!v->validIndex(idx) || v->at(idx).type != OT_ARRAY) return apiError(v, "array expected");
    if (newsize < 0) return apiError(v, "negative size");
    Value a = v->at(idx);
    return guarded(v, [&] {
        // The difference is signed, so shrinking gives memory back: going from 2 to 5 elements
        // charges 48, and from 5 to 2 charges -48. Elements added by the resize start as null.
        ss_account(v->shared, (newsize - (SQInteger)a.a->items.size()) * 16);
        a.a->items.resize((size_t)newsize);
    });
}

SQRESULT sq_arrayreverse(HSQUIRRELVM v, SQInteger idx) {
    if (!v->validIndex(idx) || v->at(idx).type != OT_ARRAY) return apiError(v, "array expected");
    auto &it = v->at(idx).a->items;
    std::reverse(it.begin(), it.end());
    return SQ_OK;
}

SQRESULT sq_arrayremove(HSQUIRRELVM v, SQInteger idx, SQInteger itemidx) {
    if (!v->validIndex(idx) || v->at(idx).type != OT_ARRAY) return apiError(v, "array expected");
    auto &it = v->at(idx).a->items;
    // The last valid position is size - 1, in contrast to sq_arrayinsert, where size itself is
    // also allowed.
    if (itemidx < 0 || itemidx >= (SQInteger)it.size()) return apiError(v, "index out of range");
    it.erase(it.begin() + itemidx);
    return SQ_OK;
}

SQRESULT sq_arrayinsert(HSQUIRRELVM v, SQInteger idx, SQInteger destpos) {
    if (!v->validIndex(idx) || !need(v, 2) || v->at(idx).type != OT_ARRAY) return apiError(v, "array expected");
    Value a = v->at(idx);
    auto &it = a.a->items;
    // A position equal to the size appends. With three elements, 3 is accepted and 4 is refused.
    if (destpos < 0 || destpos > (SQInteger)it.size()) return apiError(v, "index out of range");
    it.insert(it.begin() + destpos, v->at(-1));
    v->pop(1);
    return SQ_OK;
}

SQRESULT sq_setdelegate(HSQUIRRELVM v, SQInteger idx) {
    if (!v->validIndex(idx) || !need(v, 2)) return apiError(v, "invalid index");
    Value self = v->at(idx), d = v->at(-1);
    if (d.type != OT_TABLE && d.type != OT_NULL) return apiError(v, "invalid delegate");
    // Null on the stack becomes a null pointer here and so removes the delegate.
    Table *nd = d.type == OT_TABLE ? d.t : nullptr;
    Table **slot;
    if (self.type == OT_TABLE) slot = &self.t->delegate;
    else if (self.type == OT_USERDATA) slot = &self.ud->delegate;
    else return apiError(v, "wrong type");
    // Looks for the table in the chain it is about to join, since a loop would make walks like
    // this one endless. If A already delegates to B, giving B the delegate A visits A, then B, and
    // is refused. Userdata cannot appear in a chain of tables, so only tables are checked.
    for (Table *c = nd; c; c = c->delegate)
        if (self.type == OT_TABLE && c == self.t) return apiError(v, "delegate cycle");
    // The slot is a plain pointer whose reference is counted by hand. The new table is counted
    // before the old one is released, so setting the same delegate again cannot drop it to zero in
    // between.
    if (nd) nd->addref();
    if (*slot) (*slot)->release();
    *slot = nd;
    v->pop(1);
    return SQ_OK;
}

SQRESULT sq_getdelegate(HSQUIRRELVM v, SQInteger idx) {
    if (!v->validIndex(idx)) return apiError(v, "invalid index");
    Value self = v->at(idx);
    Table *d = nullptr;
    if (self.type == OT_TABLE) d = self.t->delegate;
    else if (self.type == OT_USERDATA) d = self.ud->delegate;
    else return apiError(v, "wrong type");
    v->push(d ? Value(d, OT_TABLE) : Value());
    return SQ_OK;
}

SQRESULT sq_clone(HSQUIRRELVM v, SQInteger idx) {
    if (!v->validIndex(idx)) return apiError(v, "invalid index");
    Value x = v->at(idx), out;
    SQRESULT r = guarded(v, [&] { v->clone(x, out); });
    if (SQ_SUCCEEDED(r)) v->push(out);
    return r;
}

SQRESULT sq_setfreevariable(HSQUIRRELVM v, SQInteger idx, SQInteger nval) {
    if (!v->validIndex(idx) || !need(v, 1)) return apiError(v, "invalid index");
    Value fn = v->at(idx);
    if (fn.type == OT_CLOSURE) {
        if (nval < 0 || nval >= (SQInteger)fn.c->outers.size()) return apiError(v, "invalid free var index");
        // Writes through the outer object that the closure points to, so whatever else shares that
        // object sees the new value. A native closure, below, holds its values directly and only
        // its own copy changes.
        fn.c->outers[(size_t)nval]->ref() = v->at(-1);
    } else if (fn.type == OT_NATIVECLOSURE) {
        if (nval < 0 || nval >= (SQInteger)fn.nc->outers.size()) return apiError(v, "invalid free var index");
        fn.nc->outers[(size_t)nval] = v->at(-1);
    } else {
        return apiError(v, "invalid type");
    }
    v->pop(1);
    return SQ_OK;
}

// Pushes the variable's value and returns its name. A null result means that nothing was pushed,
// so the caller must not pop in that case.
const SQChar *sq_getfreevariable(HSQUIRRELVM v, SQInteger idx, SQInteger nval) {
    if (!v->validIndex(idx)) return nullptr;
    Value fn = v->at(idx);
    if (fn.type == OT_CLOSURE) {
        if (nval < 0 || nval >= (SQInteger)fn.c->outers.size()) return nullptr;
        v->push(fn.c->outers[(size_t)nval]->ref());
        return fn.c->proto->outers[(size_t)nval].name.s->data();
    }
    if (fn.type == OT_NATIVECLOSURE) {
        if (nval < 0 || nval >= (SQInteger)fn.nc->outers.size()) return nullptr;
        v->push(fn.nc->outers[(size_t)nval]);
        // Free variables of native closures are stored without names, so they all share this fixed
        // one.
        return "@NATIVE";
    }
    return nullptr;
}

SQRESULT sq_next(HSQUIRRELVM v, SQInteger idx) {
    if (!v->validIndex(idx) || !need(v, 1)) return apiError(v, "invalid index");
    Value o = v->at(idx), ref = v->at(-1);
    // The top of the stack is the iterator. Null, or anything else that is not an integer, starts
    // from position 0.
    SQInteger pos = ref.type == OT_INTEGER ? ref.i : 0;
    Value k, val;
    switch (o.type) {
    case OT_TABLE: {
        SQInteger n = o.t->next(pos, k, val);
        // The end of the iteration returns SQ_ERROR without touching lasterror, so an ordinary
        // loop leaves no error text behind.
        if (n < 0) return SQ_ERROR;
        v->at(-1) = Value::integer(n);
        break;
    }
    case OT_ARRAY:
        if (pos >= (SQInteger)o.a->items.size()) return SQ_ERROR;
        k = Value::integer(pos);
        val = o.a->items[(size_t)pos];
        // The iterator is advanced in its own slot before key and value go on top, so the caller
        // has to pop those two before the next call. For two elements it goes null, 1, 2, and the
        // third call ends the loop.
        v->at(-1) = Value::integer(pos + 1);
        break;
    default: return apiError(v, "cannot iterate this type");
    }
    v->push(k);
    v->push(val);
    return SQ_OK;
}

SQRESULT sq_getweakrefval(HSQUIRRELVM v, SQInteger idx) {
    if (!v->validIndex(idx) || v->at(idx).type != OT_WEAKREF) return apiError(v, "the object must be a weakref");
    // A new Value is built from the target's pointer and type, so the stack receives an ordinary
    // reference. If the target no longer refers to an object, null is pushed.
    v->push(v->at(idx).wr->target.isRef() ? Value(v->at(idx).wr->target.o, v->at(idx).wr->target.type) : Value());
    return SQ_OK;
}

SQRESULT sq_clear(HSQUIRRELVM v, SQInteger idx) {
    if (!v->validIndex(idx)) return apiError(v, "invalid index");
    Value x = v->at(idx);
    if (x.type == OT_TABLE) x.t->clearAll();
    else if (x.type == OT_ARRAY) x.a->items.clear();
    else return apiError(v, "clear only works on table and array");
    return SQ_OK;
}

// ---- calls

SQRESULT sq_call(HSQUIRRELVM v, SQInteger params, SQBool retval, SQBool raiseerror) {
    // params includes the this object, so it is at least 1. The extra slot is for the closure,
    // which lies just below the arguments.
    if (params < 1 || !need(v, params + 1)) return apiError(v, "not enough params in the stack");
    // The absolute position of the first argument. With top 15 and params 3 it is 12: the closure
    // is in slot 11 and the arguments in 12 to 14.
    SQInteger sb = v->top - params;
    Value fn = v->stack[sb - 1];
    Value ret;
    SQInteger prevState = v->state;
    bool isThread = v != v->shared->mainvm;
    if (isThread) {
        // A suspended thread still has frames waiting, so it has to be continued with sq_wakeupvm
        // and not called again.
        if (prevState == SQ_VMSTATE_SUSPENDED) return apiError(v, "the thread is suspended");
        v->state = SQ_VMSTATE_RUNNING;
        // Keeps a list of the threads now running. The push must be matched by the pop_back after
        // the call, which is reached on errors too because guarded has turned them into a return
        // code.
        v->shared->activeVMs.push_back(v);
    }
    SQRESULT r = guarded(v, [&] {
        try {
            v->call(fn, params, sb, ret, raiseerror != 0);
        } catch (SQThrow &) {
            // an error raised before any frame ran (argument checks) still reaches the handler
            if (raiseerror && !v->errorReported) {
                // Set before the handler runs, so that the same error is not reported a second
                // time.
                v->errorReported = true;
                v->callErrorHandler(v->lasterror);
            }
            // Passed on so that guarded can turn it into SQ_ERROR.
            throw;
        }
    });
    if (isThread) v->shared->activeVMs.pop_back();
    // Suspension counts as success and skips the settop below: the arguments and frames have to
    // remain for the wakeup. The caller gets the suspend value in place of a return value.
    if (v->suspendRequested) {
        v->suspendRequested = false;
        v->state = SQ_VMSTATE_SUSPENDED;
        if (retval) v->push(v->suspendValue);
        return SQ_OK;
    }
    // Puts back the earlier state instead of assuming idle, since this may be a nested call made
    // by a native function while the thread was already running.
    if (isThread) v->state = prevState;
    // Removes the arguments but leaves the closure. In the example above top becomes 12, with slot
    // 11 still in use, so the host can call the closure again or pop it.
    v->settop(sb);
    if (SQ_SUCCEEDED(r) && retval) v->push(ret);
    return r;
}

SQRESULT sq_resume(HSQUIRRELVM v, SQBool retval, SQBool raiseerror) {
    (void)raiseerror;
    if (!need(v, 1) || v->at(-1).type != OT_GENERATOR) return apiError(v, "only generators can be resumed");
    Value g = v->at(-1), out;
    SQRESULT r = guarded(v, [&] { v->resumeGenerator(g.g, -1, out); });
    // The generator itself is not popped, so the result lands above it and the host can resume it
    // again directly.
    if (SQ_SUCCEEDED(r) && retval) v->push(out);
    return r;
}

const SQChar *sq_getlocal(HSQUIRRELVM v, SQUnsignedInteger level, SQUnsignedInteger idx) {
    return vm_getlocal(v, level, idx);
}

SQRESULT sq_getcallee(HSQUIRRELVM v) {
    if (v->calls.empty()) return apiError(v, "no closure in the calls stack");
    // The last entry is the innermost frame, so a native function asking from its own frame gets
    // itself.
    v->push(v->calls.back().callee);
    return SQ_OK;
}

// Returns SQ_ERROR so that a native function can raise an error by returning the result of this
// call.
SQRESULT sq_throwerror(HSQUIRRELVM v, const SQChar *err) { return apiError(v, err ? err : ""); }

SQRESULT sq_throwobject(HSQUIRRELVM v) {
    if (!need(v, 1)) return SQ_ERROR;
    v->lasterror = v->at(-1);
    v->pop(1);
    return SQ_ERROR;
}

void sq_reseterror(HSQUIRRELVM v) { v->lasterror.setNull(); }

SQRESULT sq_getlasterror(HSQUIRRELVM v) {
    v->push(v->lasterror);
    return SQ_OK;
}

// ---- raw objects

SQRESULT sq_getstackobj(HSQUIRRELVM v, SQInteger idx, HSQOBJECT *po) {
    if (!v->validIndex(idx)) return apiError(v, "invalid index");
    const Value &x = v->at(idx);
    po->_type = x.type;
    // The integer member carries the whole payload, pointers included. No reference is added, so
    // the handle is good only while something else holds the object; sq_addref makes it lasting.
    po->_unVal.nInteger = x.i;
    return SQ_OK;
}

// Turns a raw handle back into a counted Value. The fields are set directly, which adds no
// reference, so one is added by hand to match the release when the Value is destroyed.
static Value fromHandle(const HSQOBJECT &o) {
    Value x;
    x.type = o._type;
    x.i = o._unVal.nInteger;
    if (x.isRef()) x.o->addref();
    return x;
}

void sq_pushobject(HSQUIRRELVM v, HSQOBJECT obj) { v->push(fromHandle(obj)); }

// Host references are kept as pairs of an object and a count. The list entry holds just one engine
// reference however often the host adds its own: after three calls the count is 3 but the object's
// rc has risen by one.
void sq_addref(HSQUIRRELVM v, HSQOBJECT *po) {
    if (!(po->_type & kRefCounted)) return;
    auto &refs = v->shared->hostRefs;
    for (auto &r : refs)
        if (r.first.type == po->_type && r.first.i == po->_unVal.nInteger) {
            ++r.second;
            return;
        }
    refs.push_back({fromHandle(*po), 1});
}

SQBool sq_release(HSQUIRRELVM v, HSQOBJECT *po) {
    // Values without a reference count have nothing to release and report true.
    if (!(po->_type & kRefCounted)) return SQTrue;
    auto &refs = v->shared->hostRefs;
    for (size_t k = 0; k < refs.size(); ++k) {
        if (refs[k].first.type == po->_type && refs[k].first.i == po->_unVal.nInteger) {
            if (--refs[k].second == 0) {
                // rc has to be read before the erase, which may destroy the object. A count of 1
                // means that the list entry was the last holder, so the result true tells the host
                // that the object is gone.
                bool last = refs[k].first.o->rc == 1;
                refs.erase(refs.begin() + (long)k);
                return last ? SQTrue : SQFalse;
            }
            return SQFalse;
        }
    }
    // An object that was not registered with sq_addref is left alone.
    return SQFalse;
}

// Reports how many references the host holds through sq_addref, not the engine's own count. An
// object used only by scripts gives 0.
SQUnsignedInteger sq_getrefcount(HSQUIRRELVM v, HSQOBJECT *po) {
    for (auto &r : v->shared->hostRefs)
        if (r.first.type == po->_type && r.first.i == po->_unVal.nInteger) return r.second;
    return 0;
}

// Only blanks the handle. A reference taken with sq_addref has to be released before this, because
// the handle no longer names the object afterwards.
void sq_resetobject(HSQOBJECT *po) {
    po->_type = OT_NULL;
    po->_unVal.nInteger = 0;
}

const SQChar *sq_objtostring(const HSQOBJECT *o) {
    if (o->_type != OT_STRING) return nullptr;
    return static_cast<String *>(o->_unVal.pObject)->data();
}
SQBool sq_objtobool(const HSQOBJECT *o) {
    Value x;
    x.type = o->_type;
    x.i = o->_unVal.nInteger;
    bool f = is_false(x);
    // x borrowed the object without adding a reference. Turning it into null keeps its destructor
    // from releasing one that was never taken.
    x.type = OT_NULL;
    return f ? SQFalse : SQTrue;
}
// Floats are cut off toward zero. Other types give 0, bools included, unlike in sq_getinteger.
SQInteger sq_objtointeger(const HSQOBJECT *o) {
    if (o->_type == OT_INTEGER) return o->_unVal.nInteger;
    if (o->_type == OT_FLOAT) return (SQInteger)o->_unVal.fFloat;
    return 0;
}
SQFloat sq_objtofloat(const HSQOBJECT *o) {
    if (o->_type == OT_FLOAT) return o->_unVal.fFloat;
    if (o->_type == OT_INTEGER) return (SQFloat)o->_unVal.nInteger;
    return 0;
}
SQUserPointer sq_objtouserpointer(const HSQOBJECT *o) {
    return o->_type == OT_USERPOINTER ? o->_unVal.pUserPointer : nullptr;
}

// ---- garbage collector

SQInteger sq_collectgarbage(HSQUIRRELVM v) {
    SQInteger n = 0;
    // Failure is reported as -1, so that 0 remains a valid result of a collection.
    if (SQ_FAILED(guarded(v, [&] { n = gc_collect(v); }))) return -1;
    return n;
}

SQRESULT sq_resurrectunreachable(HSQUIRRELVM v) {
    v->push(Value());
    return SQ_OK;
}

// ---- serialization

SQRESULT sq_writeclosure(HSQUIRRELVM v, SQWRITEFUNC writef, SQUserPointer up) {
    // Only script closures can be written. The closure stays on the stack afterwards, whether or
    // not the writing succeeds.
    if (!need(v, 1) || v->at(-1).type != OT_CLOSURE) return apiError(v, "closure expected");
    return guarded(v, [&] { write_closure(v, v->at(-1).c, writef, up); });
}

SQRESULT sq_readclosure(HSQUIRRELVM v, SQREADFUNC readf, SQUserPointer up) {
    return guarded(v, [&] { read_closure(v, readf, up); });
}

// ---- debug

SQRESULT sq_stackinfos(HSQUIRRELVM v, SQInteger level, SQStackInfos *si) { return vm_stackinfos(v, level, si); }

SQRESULT sq_getfunctioninfo(HSQUIRRELVM v, SQInteger level, SQFunctionInfo *fi) {
    SQInteger n = (SQInteger)v->calls.size();
    if (level < 0 || level >= n) return apiError(v, "invalid level");
    // Level 0 is the innermost call, which is the last in the vector. With three calls, level 0
    // reads entry 2 and level 2 reads entry 0.
    CallInfo &ci = v->calls[(size_t)(n - 1 - level)];
    if (ci.callee.type != OT_CLOSURE) return apiError(v, "not a script function");
    FuncProto *p = ci.callee.c->proto;
    // The id is the prototype's address, so closures made from the same function share it. The
    // name and source pointers below are borrowed from that prototype and last no longer than it
    // does.
    fi->funcid = p;
    fi->name = p->name.type == OT_STRING ? p->name.s->data() : "unknown";
    fi->source = p->source.type == OT_STRING ? p->source.s->data() : "unknown";
    // The first line record serves as the function's line, and 0 means that there are no line
    // records.
    fi->line = p->lines.empty() ? 0 : p->lines[0].line;
    return SQ_OK;
}

} // extern "C"

// Shared state of a VM group and the VM (thread) itself.
#pragma once
#include "sq_objects.h"
#include "sq_pool.h"
#include <string>

// The types that have a default delegate (integers, floats and bools share
// one, so do script and native closures).
enum DefaultDelegate {
    DD_TABLE, DD_ARRAY, DD_STRING, DD_NUMBER, DD_CLOSURE, DD_GENERATOR, DD_THREAD, DD_CLASS, DD_INSTANCE,
    DD_WEAKREF, DD_COUNT
};

struct SharedState {
    ObjectPool pool; // first: released last, after every object in it
    StringTable strings;
    Obj *gchead = nullptr; // chain of collectable objects
    uint32_t gcEpoch = 0;  // the last cycle collection's mark (each engine counts its own)
    int64_t bytes = 0;
    int64_t bytesLimit = (int64_t)256 << 20;
    SQVM *mainvm = nullptr;
    Value registry;
    Value consttable;
    Value metanames[MT_COUNT];
    Value strConstructor;
    Value strThis;
    Value strVargv;
    Value strEmpty;
    Value delegates[DD_COUNT]; // default delegates, each built when first needed
    std::vector<std::pair<Value, SQUnsignedInteger>> hostRefs; // sq_addref'd objects
    SQCOMPILERERROR compilerErrorHandler = nullptr;
    SQPRINTFUNCTION printfn = nullptr;
    SQPRINTFUNCTION errorfn = nullptr;
    SQUserPointer sharedForeign = nullptr;
    bool debuginfo = true;
    bool notifyAll = false;
    bool closing = false;
    std::vector<SQVM *> activeVMs; // VMs currently executing (extra GC roots)
    std::vector<char> scratch;
    SQInteger stepBudget = -1; // instructions left before a script error; -1 unlimited
    // While set, the compiler appends each const and enum it declares (name, value).
    std::vector<Value> *declaredConsts = nullptr;
};

struct CallInfo {
    const Instr *ip = nullptr;
    Value callee;             // closure or native closure
    SQInteger base = 0;       // stack index of `this`
    SQInteger prevtop = 0;    // caller's top
    int32_t target = -1;      // caller register receiving the result, -1 none
    bool root = false;        // entry frame of an execute() invocation
    bool native = false;
    Generator *gen = nullptr; // generator being resumed in this frame
    int32_t ntraps = 0;
    int32_t replaced = 0;     // frames returned calls replaced in this one
};

struct Trap {
    const Instr *handler; // where the catch begins
    SQInteger base;       // frame base at the try
    SQInteger top;        // stack top at the try
    int32_t target;       // register receiving the caught value
    size_t ciIndex;       // index of the frame that owns the trap
};

struct SQThrow {}; // the engine's internal unwinding signal; the value is in SQVM::lasterror

struct SQVM : Obj {
    SharedState *shared = nullptr;
    Value *stack = nullptr;
    SQInteger stacksize = 0;
    SQInteger top = 0;
    SQInteger base = 0;
    std::vector<CallInfo> calls;
    std::vector<Trap> traps;
    Outer *openOuters = nullptr;
    Value roottable;
    Value lasterror;
    Value errorhandler;
    Value debughook;
    bool inDebugHook = false;
    SQUserPointer foreign = nullptr;
    SQInteger state = SQ_VMSTATE_IDLE;
    int nativeDepth = 0;     // nested execute()/native invocations on the C stack
    bool errorReported = false; // the error handler already ran for the error in flight
    Value suspendValue;
    Value retval;
    bool suspendRequested = false;
    int32_t suspendTarget = -1;
    ~SQVM() override;
    void mark(std::vector<Obj *> &work) override;
    void clear() override;

    // stack
    void growStack(SQInteger need);
    void ensure(SQInteger need) {
        if (need > stacksize) growStack(need);
    }
    void push(const Value &v) {
        if (top + 1 > stacksize) {
            Value copy = v; // v may live in the stack that is about to move
            growStack(top + 1);
            stack[top++] = std::move(copy);
            return;
        }
        stack[top++] = v;
    }
    void pop(SQInteger n = 1) {
        while (n-- > 0 && top > base) stack[--top].setNull();
    }
    Value &at(SQInteger idx) { return idx > 0 ? stack[base + idx - 1] : stack[top + idx]; }
    SQInteger absIndex(SQInteger idx) const { return idx > 0 ? base + idx - 1 : top + idx; }
    bool validIndex(SQInteger idx) const {
        if (idx > 0) return base + idx - 1 < top;
        if (idx < 0) return top + idx >= base;
        return false;
    }
    void settop(SQInteger newtop) {
        ensure(newtop);
        while (top < newtop) stack[top++].setNull();
        while (top > newtop) stack[--top].setNull();
    }

    // errors
    [[noreturn]] void raise(const Value &err);
    [[noreturn]] void raise(const char *fmt, ...);
    [[noreturn]] void raiseIndex(const Value &key);

    // calls and execution
    bool call(const Value &closure, SQInteger nargs, SQInteger stackbase, Value &ret, bool raiseerror);
    void callOrThrow(const Value &closure, SQInteger nargs, SQInteger stackbase, Value &ret);
    void execute(SQInteger entryCalls, bool raiseerror, bool transparent);
    bool run(SQInteger entryCalls);
    bool handleError(SQInteger entryCalls, bool raiseerror, bool transparent);
    void popFrame();
    void callErrorHandler(const Value &err);
    void closeOuters(SQInteger from);
    Outer *findOuter(SQInteger idx);

    // object protocol
    bool get(const Value &self, const Value &key, Value &out, bool raw, bool throwMissing);
    bool getImpl(const Value &self, const Value &key, Value &out, bool raw, bool throwMissing);
    void set(const Value &self, const Value &key, const Value &val, bool raw);
    void newSlot(const Value &self, const Value &key, const Value &val, const Value &attrs, bool bstatic, bool raw);
    void deleteSlot(const Value &self, const Value &key, Value &out, bool raw);
    bool metaCall(const Value &self, MetaMethod mm, SQInteger nargs, const Value *args, Value &ret);
    bool getMeta(const Value &self, MetaMethod mm, Value &fn);
    void arith(int op, Value &dst, const Value &a, const Value &b);
    void bitwise(int op, Value &dst, const Value &a, const Value &b);
    SQInteger compare(const Value &a, const Value &b);
    bool equals(const Value &a, const Value &b);
    void toString(const Value &v, Value &out);
    Value makeString(const char *s, SQInteger len = -1);
    void typeOf(const Value &v, Value &out);
    void clone(const Value &v, Value &out);
    bool instanceOf(const Value &inst, const Value &cls);
    void unaryMinus(Value &dst, const Value &a);
    bool iterate(const Value &o, Value &refpos, Value &outkey, Value &outval, int32_t &jumpOut);
    Instance *createInstance(ClassObj *cls);
    void inherit(ClassObj *cls);
    Table *delegateOf(SQObjectType t); // builds it if needed; null for types without one
    // The default delegate's slot for a string key, or null; the delegate is
    // built only when key is one of its names.
    Table::Node *defaultMember(DefaultDelegate kind, String *key) {
        Table *d = shared->delegates[kind].t; // null until built
        return d ? d->findString(key) : firstDefaultMember(kind, key);
    }
    Table::Node *firstDefaultMember(DefaultDelegate kind, String *key);
    void resumeGenerator(Generator *g, int32_t target, Value &ret);

    // threads
    SQRESULT wakeup(bool resumedret, bool retval, bool raiseerror, bool throwerror);
};

inline Value &Outer::ref() { return open ? vm->stack[idx] : closed; }

// A collectable object of type T in the shared state's pool.
template <class T> T *pooled_new(SharedState *ss) {
    T *o = new (ss->pool.allocate(sizeof(T))) T();
    o->poolSize = (uint32_t)sizeof(T);
    return o;
}
void *ss_alloc(SharedState *ss, size_t size);
void ss_account(SharedState *ss, int64_t delta);
void gc_link(SharedState *ss, Obj *o);
SQInteger gc_collect(SQVM *v);
SQVM *vm_new(SharedState *ss, SQInteger stacksize);
String *str_new(SharedState *ss, const char *s, SQInteger len = -1);
inline Value str_value(SharedState *ss, const char *s, SQInteger len = -1) { return Value(str_new(ss, s, len), OT_STRING); }
inline Value str_value(SharedState *ss, const StaticName &n) {
    return Value(ss->strings.intern(ss, n.text, n.len, n.hash), OT_STRING);
}
void print_float(char *buf, size_t n, SQFloat f);

#include "sq_objects.h"
#include "sq_state.h"
#include <cstdlib>

Obj::~Obj() {}

void gc_link(SharedState *ss, Obj *o) {
    o->ss = ss;
    o->gcnext = ss->gchead;
    o->gcprev = nullptr;
    if (ss->gchead) ss->gchead->gcprev = o;
    ss->gchead = o;
}

static void gc_unlink(Obj *o) {
    SharedState *ss = o->ss;
    if (!ss) return;
    if (o->gcprev)
        o->gcprev->gcnext = o->gcnext;
    else if (ss->gchead == o)
        ss->gchead = o->gcnext;
    if (o->gcnext) o->gcnext->gcprev = o->gcprev;
    o->gcprev = o->gcnext = nullptr;
}

// Objects released while another release is in progress are queued, so that
// freeing a long chain does not recurse on the native stack. The queue is
// kept from one release to the next: closing a VM releases every object,
// and growing a fresh queue each time cost more than the releases.
static thread_local std::vector<Obj *> t_pending;
static thread_local bool t_releasing = false;

static void destroy_now(Obj *o) {
    if (o->weak) {
        o->weak->target.type = OT_NULL;
        o->weak->target.i = 0;
        o->weak = nullptr;
    }
    if (o->otype == OT_STRING) {
        String *s = static_cast<String *>(o);
        SharedState *ss = s->ss;
        const size_t size = sizeof(String) + (size_t)s->len + 1;
        ss->bytes -= (int64_t)size;
        // a closing state interns nothing more; its pool's blocks go whole
        const bool closing = ss->closing;
        if (!closing) ss->strings.remove(s);
        s->~String();
        if (!closing) ss->pool.release(s, size);
        return;
    }
    if (o->otype == OT_USERDATA) {
        UserData *u = static_cast<UserData *>(o);
        SharedState *ss = u->ss;
        const size_t size = sizeof(UserData) + (size_t)u->size;
        gc_unlink(u);
        u->~UserData();
        if (ss && !ss->closing) ss->pool.release(u, size); // without its state, the pool went with it
        return;
    }
    gc_unlink(o);
    SharedState *ss = o->ss;
    const size_t size = o->poolSize;
    if (size == 0) {
        delete o;
        return;
    }
    o->~Obj();
    if (ss && !ss->closing) ss->pool.release(o, size);
}

void obj_destroy(Obj *o) {
    if (t_releasing) {
        t_pending.push_back(o);
        return;
    }
    t_releasing = true;
    destroy_now(o);
    while (!t_pending.empty()) {
        Obj *n = t_pending.back();
        t_pending.pop_back();
        destroy_now(n);
    }
    t_releasing = false;
    if (t_pending.capacity() > 4096) std::vector<Obj *>().swap(t_pending);
}

void *ss_alloc(SharedState *ss, size_t size) {
    if (ss->bytes + (int64_t)size > ss->bytesLimit) throw std::bad_alloc();
    void *p = ss->pool.allocate(size);
    ss->bytes += (int64_t)size;
    return p;
}

void ss_account(SharedState *ss, int64_t delta) {
    if (!ss) return;
    if (delta > 0 && ss->bytes + delta > ss->bytesLimit) throw std::bad_alloc();
    ss->bytes += delta;
}

String *str_new(SharedState *ss, const char *s, SQInteger len) {
    if (len < 0) len = (SQInteger)strlen(s);
    return ss->strings.intern(ss, s, (size_t)len);
}

const char *type_name(SQObjectType t) {
    switch (t) {
    case OT_NULL: return "null";
    case OT_INTEGER: return "integer";
    case OT_FLOAT: return "float";
    case OT_BOOL: return "bool";
    case OT_STRING: return "string";
    case OT_TABLE: return "table";
    case OT_ARRAY: return "array";
    case OT_USERDATA: return "userdata";
    case OT_CLOSURE: return "function";
    case OT_NATIVECLOSURE: return "function";
    case OT_GENERATOR: return "generator";
    case OT_USERPOINTER: return "userpointer";
    case OT_THREAD: return "thread";
    case OT_FUNCPROTO: return "function";
    case OT_CLASS: return "class";
    case OT_INSTANCE: return "instance";
    case OT_WEAKREF: return "weakref";
    case OT_OUTER: return "outer";
    }
    return "unknown";
}

// ---- constructors

Array *array_new(SharedState *ss, SQInteger size) {
    Array *a = pooled_new<Array>(ss);
    a->otype = OT_ARRAY;
    gc_link(ss, a);
    if (size > 0) {
        ss_account(ss, size * 16);
        a->items.resize((size_t)size);
    }
    return a;
}

FuncProto *proto_new(SharedState *ss) {
    FuncProto *p = pooled_new<FuncProto>(ss);
    p->otype = OT_FUNCPROTO;
    p->ss = ss;
    return p;
}

FuncProto::~FuncProto() {
    for (FuncProto *f : functions) f->release();
}

void FuncProto::mark(std::vector<Obj *> &work) {
    for (auto &v : literals)
        if (v.isRef()) work.push_back(v.o);
    for (FuncProto *f : functions) work.push_back(f);
}

void FuncProto::clear() {}

int FuncProto::lineAt(size_t pc) const {
    int line = lines.empty() ? 0 : lines[0].line;
    for (auto &l : lines) {
        if (l.pc > pc) break;
        line = l.line;
    }
    return line;
}

Closure *closure_new(SharedState *ss, FuncProto *p, const Value &root) {
    Closure *c = pooled_new<Closure>(ss);
    c->otype = OT_CLOSURE;
    gc_link(ss, c);
    c->proto = p;
    p->addref();
    c->root = root;
    return c;
}

Closure::~Closure() {
    for (Outer *o : outers) o->release();
    if (proto) proto->release();
    if (env) env->release();
    if (owner) owner->release();
}

void Closure::mark(std::vector<Obj *> &work) {
    work.push_back(proto);
    for (Outer *o : outers) work.push_back(o);
    for (auto &v : defaults)
        if (v.isRef()) work.push_back(v.o);
    if (env) work.push_back(env);
    if (root.isRef()) work.push_back(root.o);
}

void Closure::clear() {
    std::vector<Outer *> outs;
    outs.swap(outers);
    for (Outer *o : outs) o->release();
    std::vector<Value>().swap(defaults);
    if (env) {
        WeakRef *e = env;
        env = nullptr;
        e->release();
    }
    root.setNull();
}

NativeClosure *native_new(SharedState *ss, SQFUNCTION fn, SQInteger nouters) {
    NativeClosure *c = pooled_new<NativeClosure>(ss);
    c->otype = OT_NATIVECLOSURE;
    gc_link(ss, c);
    c->fn = fn;
    if (nouters > 0) c->outers.resize((size_t)nouters);
    return c;
}

NativeClosure::~NativeClosure() {
    if (env) env->release();
}

void NativeClosure::mark(std::vector<Obj *> &work) {
    for (auto &v : outers)
        if (v.isRef()) work.push_back(v.o);
    if (env) work.push_back(env);
}

void NativeClosure::clear() {
    std::vector<Value>().swap(outers);
    if (env) {
        WeakRef *e = env;
        env = nullptr;
        e->release();
    }
}

Outer *outer_new(SharedState *ss) {
    Outer *o = pooled_new<Outer>(ss);
    o->otype = OT_OUTER;
    gc_link(ss, o);
    return o;
}

Generator *generator_new(SharedState *ss) {
    Generator *g = pooled_new<Generator>(ss);
    g->otype = OT_GENERATOR;
    gc_link(ss, g);
    return g;
}

void Generator::mark(std::vector<Obj *> &work) {
    if (closure.isRef()) work.push_back(closure.o);
    for (auto &v : stack)
        if (v.isRef()) work.push_back(v.o);
    for (auto &o : outers) work.push_back(o.first.o);
}

void Generator::clear() {
    closure.setNull();
    std::vector<Value>().swap(stack);
    std::vector<std::pair<Value, SQInteger>>().swap(outers);
    state = GEN_DEAD;
}

UserData *userdata_new(SharedState *ss, SQInteger size) {
    void *mem = ss_alloc(ss, sizeof(UserData) + (size_t)size);
    UserData *u = new (mem) UserData();
    u->otype = OT_USERDATA;
    u->size = size;
    gc_link(ss, u);
    memset(u->data(), 0, (size_t)size);
    return u;
}

UserData::~UserData() {
    if (hook) hook(data(), size);
    if (delegate) delegate->release();
    if (ss) ss->bytes -= (int64_t)(sizeof(UserData) + (size_t)size);
}

ClassObj *class_new(SharedState *ss, ClassObj *base) {
    ClassObj *c = pooled_new<ClassObj>(ss);
    c->otype = OT_CLASS;
    gc_link(ss, c);
    c->members = base ? base->members->clone(nullptr) : table_new(ss);
    c->members->addref();
    if (base) {
        c->base = base;
        base->addref();
        base->locked = true;
        c->fields = base->fields;
        c->methods = base->methods;
        for (int k = 0; k < MT_COUNT; ++k) c->metamethods[k] = base->metamethods[k];
        c->constructor = base->constructor;
        c->udsize = base->udsize;
    }
    return c;
}

ClassObj::~ClassObj() {
    if (base) base->release();
    if (members) members->release();
}

void ClassObj::mark(std::vector<Obj *> &work) {
    if (base) work.push_back(base);
    if (members) work.push_back(members);
    for (auto &m : fields) {
        if (m.val.isRef()) work.push_back(m.val.o);
        if (m.attrs.isRef()) work.push_back(m.attrs.o);
    }
    for (auto &m : methods) {
        if (m.val.isRef()) work.push_back(m.val.o);
        if (m.attrs.isRef()) work.push_back(m.attrs.o);
    }
    for (auto &v : metamethods)
        if (v.isRef()) work.push_back(v.o);
    if (attrs.isRef()) work.push_back(attrs.o);
    if (constructor.isRef()) work.push_back(constructor.o);
}

void ClassObj::clear() {
    if (base) {
        ClassObj *b = base;
        base = nullptr;
        b->release();
    }
    if (members) members->clear();
    std::vector<ClassMember>().swap(fields);
    std::vector<ClassMember>().swap(methods);
    for (auto &v : metamethods) v.setNull();
    attrs.setNull();
    constructor.setNull();
}

Instance *instance_new(SharedState *ss, ClassObj *cls) {
    Instance *i = pooled_new<Instance>(ss);
    i->otype = OT_INSTANCE;
    gc_link(ss, i);
    i->cls = cls;
    cls->addref();
    cls->locked = true;
    i->values.reserve(cls->fields.size());
    for (auto &f : cls->fields) i->values.push_back(f.val);
    return i;
}

Instance::~Instance() {
    if (hook) hook(up, 0);
    if (cls) cls->release();
}

void Instance::mark(std::vector<Obj *> &work) {
    if (cls) work.push_back(cls);
    for (auto &v : values)
        if (v.isRef()) work.push_back(v.o);
}

void Instance::clear() {
    std::vector<Value>().swap(values);
}

WeakRef *weakref_get(SharedState *ss, const Value &v) {
    Obj *o = v.o;
    if (o->weak) return o->weak;
    WeakRef *w = pooled_new<WeakRef>(ss);
    w->otype = OT_WEAKREF;
    w->ss = ss;
    w->target.type = v.type;
    w->target.o = o;
    o->weak = w;
    return w;
}

WeakRef::~WeakRef() {
    if (target.type & kRefCounted) target.o->weak = nullptr;
    target.type = OT_NULL;
    target.i = 0;
}

// ---- cycle collector

SQInteger gc_collect(SQVM *v) {
    // Objects referenced from outside the collectable set (the host, C++
    // code in progress, the shared state) are the roots: their reference
    // count exceeds the references found inside the set.
    SharedState *ss = v->shared;
    const uint32_t epoch = ++ss->gcEpoch;
    std::vector<Obj *> all;
    for (Obj *o = ss->gchead; o; o = o->gcnext) {
        all.push_back(o);
        o->gcref = o->rc;
        o->markEpoch = epoch - 1 == 0 ? UINT32_MAX : epoch - 1;
    }
    std::vector<Obj *> children;
    for (Obj *o : all) {
        children.clear();
        if (o->otype != OT_FUNCPROTO) o->mark(children);
        for (Obj *c : children)
            if (c->gcnext || c->gcprev || ss->gchead == c) c->gcref--;
    }
    std::vector<Obj *> work;
    for (Obj *o : all)
        if (o->gcref > 0) work.push_back(o);
    while (!work.empty()) {
        Obj *o = work.back();
        work.pop_back();
        if (o->markEpoch == epoch) continue;
        o->markEpoch = epoch;
        if (o->otype == OT_WEAKREF || o->otype == OT_STRING) continue;
        o->mark(work);
    }
    std::vector<Obj *> dead;
    for (Obj *o : all)
        if (o->markEpoch != epoch && o->otype != OT_FUNCPROTO) dead.push_back(o);
    for (Obj *o : dead) o->addref();
    for (Obj *o : dead) o->clear();
    SQInteger n = (SQInteger)dead.size();
    for (Obj *o : dead) o->release();
    return n;
}

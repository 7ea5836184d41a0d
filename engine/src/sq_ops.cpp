// Object protocol of the VM: indexing, slots, arithmetic, comparison,
// conversion to text, cloning and iteration, with delegates and metamethods.
#include "sq_state.h"
#include "sq_baselib.h"
#include "sq_opcodes.h"
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdint>
#include <cstring>

void print_float(char *buf, size_t n, SQFloat f) {
    snprintf(buf, n, "%g", (double)f);
}

Value SQVM::makeString(const char *s, SQInteger len) { return str_value(shared, s, len); }

void SQVM::raise(const Value &err) {
    lasterror = err;
    errorReported = false;
    throw SQThrow();
}

void SQVM::raise(const char *fmt, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    raise(makeString(buf));
}

static void keyText(SQVM *v, const Value &key, char *buf, size_t n) {
    switch (key.type) {
    case OT_STRING: snprintf(buf, n, "%s", key.s->data()); break;
    case OT_INTEGER: snprintf(buf, n, "%lld", (long long)key.i); break;
    case OT_FLOAT: print_float(buf, n, key.f); break;
    case OT_BOOL: snprintf(buf, n, "%s", key.i ? "true" : "false"); break;
    case OT_NULL: snprintf(buf, n, "null"); break;
    default: {
        Value s;
        v->toString(key, s);
        snprintf(buf, n, "%s", s.s->data());
    }
    }
}

void SQVM::raiseIndex(const Value &key) {
    char buf[300];
    keyText(this, key, buf, sizeof buf);
    raise("the index '%s' does not exist", buf);
}

static int delegateKind(SQObjectType t) {
    switch (t) {
    case OT_TABLE: return DD_TABLE;
    case OT_ARRAY: return DD_ARRAY;
    case OT_STRING: return DD_STRING;
    case OT_INTEGER:
    case OT_FLOAT:
    case OT_BOOL: return DD_NUMBER;
    case OT_CLOSURE:
    case OT_NATIVECLOSURE: return DD_CLOSURE;
    case OT_GENERATOR: return DD_GENERATOR;
    case OT_THREAD: return DD_THREAD;
    case OT_CLASS: return DD_CLASS;
    case OT_INSTANCE: return DD_INSTANCE;
    case OT_WEAKREF: return DD_WEAKREF;
    default: return -1;
    }
}

Table *SQVM::delegateOf(SQObjectType t) {
    int kind = delegateKind(t);
    if (kind < 0) return nullptr;
    Value &d = shared->delegates[kind];
    if (d.isNull()) d = build_default_delegate(shared, (DefaultDelegate)kind);
    return d.t;
}

Table::Node *SQVM::firstDefaultMember(DefaultDelegate kind, String *key) {
    if (!default_delegate_names(kind, key)) return nullptr;
    Value &d = shared->delegates[kind];
    d = build_default_delegate(shared, kind);
    return d.t->findString(key);
}

bool SQVM::getMeta(const Value &self, MetaMethod mm, Value &fn) {
    if (self.type == OT_INSTANCE) {
        const Value &m = self.ins->cls->metamethods[mm];
        if (m.isNull()) return false;
        fn = m;
        return true;
    }
    Table *d = nullptr;
    if (self.type == OT_TABLE) d = self.t->delegate;
    else if (self.type == OT_USERDATA) d = self.ud->delegate;
    int guard = 0;
    while (d && guard++ < 1000) {
        Table::Node *n = d->findString(shared->metanames[mm].s);
        if (n) {
            fn = n->val;
            return true;
        }
        d = d->delegate;
    }
    return false;
}

// Calls metamethod mm of self with self as `this` and the given arguments.
bool SQVM::metaCall(const Value &self, MetaMethod mm, SQInteger nargs, const Value *args, Value &ret) {
    Value fn;
    if (!getMeta(self, mm, fn)) return false;
    SQInteger sb = top;
    ensure(top + nargs + 1);
    push(self);
    for (SQInteger k = 0; k < nargs; ++k) push(args[k]);
    call(fn, nargs + 1, sb, ret, false);
    settop(sb);
    return true;
}

static bool getClassMember(ClassObj *cls, const Value &key, Value &out, Instance *ins) {
    Table::Node *n = cls->members->find(key);
    if (!n) return false;
    out = member_value(cls, ins, n->val.i);
    return true;
}

bool SQVM::get(const Value &self, const Value &key, Value &out, bool raw, bool throwMissing) {
    if (!getImpl(self, key, out, raw, throwMissing)) return false;
    deref_weak(out);
    return true;
}

bool SQVM::getImpl(const Value &self, const Value &key, Value &out, bool raw, bool throwMissing) {
    switch (self.type) {
    case OT_TABLE: {
        Table::Node *n = key.type == OT_STRING ? self.t->findString(key.s) : self.t->find(key);
        if (n) {
            out = n->val;
            return true;
        }
        if (!raw) {
            // slots along the delegate chain (walked without recursion)
            for (Table *d = self.t->delegate; d; d = d->delegate) {
                Table::Node *dn = d->find(key);
                if (dn) {
                    out = dn->val;
                    return true;
                }
            }
            // the methods every table has come before _get
            if (key.type == OT_STRING) {
                if (Table::Node *dn = defaultMember(DD_TABLE, key.s)) {
                    out = dn->val;
                    return true;
                }
            }
            // _get metamethod: a thrown null means "not there"
            Value fn;
            if (getMeta(self, MT_GET, fn)) {
                Value k = key;
                try {
                    if (metaCall(self, MT_GET, 1, &k, out)) return true;
                } catch (SQThrow &) {
                    if (!lasterror.isNull()) throw;
                }
                if (throwMissing) raiseIndex(key);
                return false;
            }
        }
        break;
    }
    case OT_ARRAY:
        if (key.type == OT_INTEGER || key.type == OT_FLOAT || key.type == OT_BOOL) {
            SQInteger i = key.type == OT_FLOAT ? (SQInteger)key.f : key.i;
            if (i >= 0 && i < (SQInteger)self.a->items.size()) {
                out = self.a->items[(size_t)i];
                return true;
            }
            if (throwMissing) raiseIndex(key);
            return false;
        }
        break;
    case OT_STRING:
        if (key.type == OT_INTEGER || key.type == OT_FLOAT) {
            SQInteger i = key.type == OT_FLOAT ? (SQInteger)key.f : key.i;
            SQInteger len = self.s->len;
            if (i < 0) i += len;
            if (i >= 0 && i < len) {
                out = Value::integer((signed char)self.s->data()[i]);
                return true;
            }
            if (throwMissing) raiseIndex(key);
            return false;
        }
        break;
    case OT_INSTANCE:
        if (getClassMember(self.ins->cls, key, out, self.ins)) return true;
        if (!raw) {
            // _get answering "not there" (a thrown null) leaves the methods
            // every instance has
            Value fn;
            if (getMeta(self, MT_GET, fn)) {
                Value k = key;
                try {
                    if (metaCall(self, MT_GET, 1, &k, out)) return true;
                } catch (SQThrow &) {
                    if (!lasterror.isNull()) throw;
                }
            }
        }
        break;
    case OT_CLASS:
        if (getClassMember(self.cls, key, out, nullptr)) return true;
        break;
    case OT_USERDATA:
        if (self.ud->delegate && !raw) {
            Value dv(self.ud->delegate, OT_TABLE);
            if (get(dv, key, out, false, false)) return true;
        }
        break;
    default: break;
    }
    if (!raw && key.type == OT_STRING) {
        int kind = delegateKind(self.type);
        if (kind >= 0) {
            if (Table::Node *n = defaultMember((DefaultDelegate)kind, key.s)) {
                out = n->val;
                return true;
            }
        }
    }
    if (throwMissing) raiseIndex(key);
    return false;
}

void SQVM::set(const Value &self, const Value &key, const Value &val, bool raw) {
    switch (self.type) {
    case OT_TABLE: {
        Table::Node *n = self.t->find(key);
        if (n) {
            n->val = val;
            return;
        }
        if (!raw) {
            // an existing slot along the delegate chain is updated in place
            for (Table *d = self.t->delegate; d; d = d->delegate) {
                Table::Node *dn = d->find(key);
                if (dn) {
                    dn->val = val;
                    return;
                }
            }
            Value args[2] = {key, val};
            Value r;
            try {
                if (metaCall(self, MT_SET, 2, args, r)) return;
            } catch (SQThrow &) {
                if (!lasterror.isNull()) throw;
            }
        }
        raiseIndex(key);
    }
    case OT_ARRAY: {
        if (key.type == OT_INTEGER || key.type == OT_FLOAT || key.type == OT_BOOL) {
            SQInteger i = key.type == OT_FLOAT ? (SQInteger)key.f : key.i;
            if (i >= 0 && i < (SQInteger)self.a->items.size()) {
                self.a->items[(size_t)i] = val;
                return;
            }
        }
        raiseIndex(key);
    }
    case OT_INSTANCE: {
        Table::Node *n = self.ins->cls->members->find(key);
        if (n && (n->val.i & 3) == kMemberField) {
            self.ins->values[(size_t)(n->val.i >> 2)] = val;
            return;
        }
        if (!raw) {
            Value args[2] = {key, val};
            Value r;
            try {
                if (metaCall(self, MT_SET, 2, args, r)) return;
            } catch (SQThrow &) {
                if (!lasterror.isNull()) throw;
            }
        }
        raiseIndex(key);
    }
    case OT_CLASS: raise("trying to set 'class'");
    case OT_USERDATA: {
        if (!raw) {
            Value args[2] = {key, val};
            Value r;
            if (metaCall(self, MT_SET, 2, args, r)) return;
        }
        raiseIndex(key);
    }
    default: raise("trying to set '%s'", type_name(self.type));
    }
}

static void classAddMember(SQVM *v, ClassObj *cls, const Value &key, const Value &val, const Value &attrs, bool bstatic) {
    Table::Node *n = cls->members->find(key);
    bool isMethod = bstatic || val.type == OT_CLOSURE || val.type == OT_NATIVECLOSURE;
    if (cls->locked && !isMethod) v->raise("trying to modify a class that has already been instantiated");
    if (val.type == OT_CLOSURE && !val.c->owner) {
        Value cv(cls, OT_CLASS);
        val.c->owner = weakref_get(v->shared, cv);
        val.c->owner->addref();
    }
    bool isFunction = val.type == OT_CLOSURE || val.type == OT_NATIVECLOSURE;
    if (key.type == OT_STRING) {
        // a function named like a metamethod is only a metamethod, not a member
        // (unless a field of that name exists, whose default it then sets)
        bool field = n && (n->val.i & 3) == kMemberField;
        if (isFunction && !field && key.s->len > 0 && key.s->data()[0] == '_') { // every metamethod's name
            for (int k = 0; k < MT_COUNT; ++k) {
                if (key.s == v->shared->metanames[k].s) {
                    cls->metamethods[k] = val;
                    return;
                }
            }
        }
        if (key.s == v->shared->strConstructor.s) cls->constructor = val;
    }
    if (n) {
        SQInteger m = n->val.i;
        SQInteger idx = m >> 2;
        if ((m & 3) == kMemberField && !isMethod) {
            cls->fields[(size_t)idx].val = val;
            if (!attrs.isNull()) cls->fields[(size_t)idx].attrs = attrs;
            return;
        }
        if ((m & 3) == kMemberMethod) {
            cls->methods[(size_t)idx].val = val;
            if (!attrs.isNull()) cls->methods[(size_t)idx].attrs = attrs;
            return;
        }
    }
    if (isMethod) {
        cls->methods.push_back({val, attrs});
        n = nullptr;
        cls->members->newSlot(key, Value::integer((SQInteger)((cls->methods.size() - 1) << 2) | kMemberMethod));
    } else {
        if (cls->locked) v->raise("trying to modify a class that has already been instantiated");
        cls->fields.push_back({val, attrs});
        cls->members->newSlot(key, Value::integer((SQInteger)((cls->fields.size() - 1) << 2) | kMemberField));
    }
}

void SQVM::newSlot(const Value &self, const Value &key, const Value &val, const Value &attrs, bool bstatic, bool raw) {
    if (key.isNull()) raise("null cannot be used as index");
    switch (self.type) {
    case OT_TABLE: {
        // only a delegate can hold _newslot
        if (!raw && self.t->delegate && !self.t->find(key)) {
            Value args[2] = {key, val};
            Value r;
            if (metaCall(self, MT_NEWSLOT, 2, args, r)) return;
        }
        self.t->newSlot(key, val);
        return;
    }
    case OT_CLASS: {
        ClassObj *cls = self.cls;
        if (!raw && !cls->metamethods[MT_NEWMEMBER].isNull()) {
            Value fn = cls->metamethods[MT_NEWMEMBER];
            SQInteger sb = top;
            push(self);
            push(key);
            push(val);
            push(attrs);
            push(Value::boolean(bstatic));
            Value r;
            callOrThrow(fn, 5, sb, r);
            settop(sb);
            return;
        }
        classAddMember(this, cls, key, val, attrs, bstatic);
        return;
    }
    case OT_INSTANCE: raise("class instances do not support the new slot operator");
    case OT_USERDATA: {
        Value args[2] = {key, val};
        Value r;
        if (metaCall(self, MT_NEWSLOT, 2, args, r)) return;
        raise("trying to set 'userdata'");
    }
    default: raise("indexing %s with %s", type_name(self.type), type_name(key.type));
    }
}

void SQVM::deleteSlot(const Value &self, const Value &key, Value &out, bool raw) {
    switch (self.type) {
    case OT_TABLE: {
        if (!raw) {
            Value k = key;
            if (metaCall(self, MT_DELSLOT, 1, &k, out)) return;
        }
        Table::Node *n = self.t->find(key);
        if (!n) raiseIndex(key);
        out = n->val;
        self.t->remove(key);
        return;
    }
    case OT_INSTANCE: {
        Value k = key;
        if (!raw && metaCall(self, MT_DELSLOT, 1, &k, out)) return;
        raise("cannot delete a slot from instance");
    }
    case OT_USERDATA: {
        Value k = key;
        if (!raw && metaCall(self, MT_DELSLOT, 1, &k, out)) return;
        raise("cannot delete a slot from userdata");
    }
    default: raise("attempt to delete a slot from a %s", type_name(self.type));
    }
}

// ---- arithmetic

static const char arithChar[] = {'+', '-', '*', '/', '%'};

void SQVM::arith(int op, Value &dst, const Value &a, const Value &b) {
    SQObjectType ta = a.type, tb = b.type;
    if (ta == OT_INTEGER && tb == OT_INTEGER) {
        SQInteger x = a.i, y = b.i, r = 0;
        switch (op) {
        case OP_ADD: r = (SQInteger)((uint64_t)x + (uint64_t)y); break;
        case OP_SUB: r = (SQInteger)((uint64_t)x - (uint64_t)y); break;
        case OP_MUL: r = (SQInteger)((uint64_t)x * (uint64_t)y); break;
        case OP_DIV:
            if (y == 0) raise("division by zero");
            r = (y == -1) ? (SQInteger)(0ull - (uint64_t)x) : x / y;
            break;
        case OP_MOD:
            if (y == 0) raise("modulo by zero");
            r = (y == -1) ? 0 : x % y;
            break;
        }
        dst.setInt(r);
        return;
    }
    if ((ta == OT_INTEGER || ta == OT_FLOAT) && (tb == OT_INTEGER || tb == OT_FLOAT)) {
        SQFloat x = a.toFloat(), y = b.toFloat(), r = 0;
        switch (op) {
        case OP_ADD: r = x + y; break;
        case OP_SUB: r = x - y; break;
        case OP_MUL: r = x * y; break;
        case OP_DIV: r = x / y; break;
        case OP_MOD: r = fmodf(x, y); break;
        }
        dst.setFloat(r);
        return;
    }
    if (op == OP_ADD && (ta == OT_STRING || tb == OT_STRING)) {
        Value sa, sb;
        toString(a, sa);
        toString(b, sb);
        SQInteger la = sa.s->len, lb = sb.s->len;
        if (la + lb > ((SQInteger)1 << 31)) raise("not enough memory");
        char small[256];
        std::string big;
        char *p = small;
        if (la + lb > (SQInteger)sizeof small) {
            big.resize((size_t)(la + lb));
            p = &big[0];
        }
        memcpy(p, sa.s->data(), (size_t)la);
        memcpy(p + la, sb.s->data(), (size_t)lb);
        dst = makeString(p, la + lb);
        return;
    }
    MetaMethod mm = op == OP_ADD ? MT_ADD : op == OP_SUB ? MT_SUB : op == OP_MUL ? MT_MUL : op == OP_DIV ? MT_DIV : MT_MODULO;
    if (ta == OT_TABLE || ta == OT_INSTANCE || ta == OT_USERDATA) {
        Value r;
        Value arg = b;
        if (metaCall(a, mm, 1, &arg, r)) {
            dst = r;
            return;
        }
    }
    raise("arith op %c on between '%s' and '%s'", arithChar[op - OP_ADD], type_name(ta), type_name(tb));
}

void SQVM::bitwise(int op, Value &dst, const Value &a, const Value &b) {
    if (a.type == OT_INTEGER && b.type == OT_INTEGER) {
        SQInteger x = a.i, y = b.i, r = 0;
        switch (op) {
        case BW_AND: r = x & y; break;
        case BW_OR: r = x | y; break;
        case BW_XOR: r = x ^ y; break;
        case BW_SHL: r = (SQInteger)((uint64_t)x << (y & 63)); break;
        case BW_SHR: r = x >> (y & 63); break;
        case BW_USHR: r = (SQInteger)((uint64_t)x >> (y & 63)); break;
        }
        dst.setInt(r);
        return;
    }
    raise("bitwise op between '%s' and '%s'", type_name(a.type), type_name(b.type));
}

void SQVM::unaryMinus(Value &dst, const Value &a) {
    switch (a.type) {
    case OT_INTEGER: dst.setInt((SQInteger)(0ull - (uint64_t)a.i)); return;
    case OT_FLOAT: dst.setFloat(-a.f); return;
    case OT_TABLE:
    case OT_INSTANCE:
    case OT_USERDATA: {
        Value r;
        if (metaCall(a, MT_UNM, 0, nullptr, r)) {
            dst = r;
            return;
        }
        break;
    }
    default: break;
    }
    raise("attempt to negate a %s", type_name(a.type));
}

bool SQVM::equals(const Value &a, const Value &b) {
    if (a.type == b.type) {
        if (a.type == OT_FLOAT) {
            // the same bits: -0.0 differs from 0.0 and a NaN equals itself
            SQFloat x = a.f, y = b.f;
            return memcmp(&x, &y, sizeof x) == 0;
        }
        return a.i == b.i;
    }
    if (a.isNumeric() && b.isNumeric()) return a.toFloat() == b.toFloat();
    return false;
}

SQInteger SQVM::compare(const Value &a, const Value &b) {
    SQObjectType ta = a.type, tb = b.type;
    if (ta == OT_INTEGER && tb == OT_INTEGER) return a.i < b.i ? -1 : a.i > b.i ? 1 : 0;
    if (ta == tb) {
        if (ta == OT_FLOAT) {
            // equal bit patterns compare equal; otherwise "not less" is greater
            // (so -0.0 and 0.0 differ and NaN is greater than everything)
            SQFloat x = a.f, y = b.f;
            if (memcmp(&x, &y, sizeof x) == 0) return 0;
            return x < y ? -1 : 1;
        }
        if (a.o == b.o) return 0;
        switch (ta) {
        case OT_STRING: {
            int c = strcmp(a.s->data(), b.s->data());
            return c < 0 ? -1 : c > 0 ? 1 : 0;
        }
        case OT_TABLE:
        case OT_INSTANCE:
        case OT_USERDATA: {
            Value r;
            Value arg = b;
            if (metaCall(a, MT_CMP, 1, &arg, r)) {
                if (r.type == OT_INTEGER) return r.i;
                raise("_cmp must return an integer");
            }
            break;
        }
        default: break;
        }
        // objects without an order compare by identity
        return (uintptr_t)a.o < (uintptr_t)b.o ? -1 : 1;
    }
    if (a.isNumeric() && b.isNumeric()) {
        SQFloat x = a.toFloat(), y = b.toFloat();
        if (x == y) return 0;
        return x < y ? -1 : 1;
    }
    // null is below everything else
    if (ta == OT_NULL) return -1;
    if (tb == OT_NULL) return 1;
    char x[128], y[128];
    auto desc = [&](const Value &o, char *buf) {
        if (o.type == OT_INTEGER || o.type == OT_FLOAT || o.type == OT_STRING)
            keyText(this, o, buf, 128);
        else
            snprintf(buf, 128, "%s", type_name(o.type));
    };
    desc(a, x);
    desc(b, y);
    raise("comparison between '%s' and '%s'", x, y);
}

void SQVM::toString(const Value &v, Value &out) {
    char buf[128];
    switch (v.type) {
    case OT_STRING: out = v; return;
    case OT_INTEGER: {
        // decimal digits written back to front
        char *end = buf + sizeof buf, *p = end;
        uint64_t x = v.i < 0 ? 0ull - (uint64_t)v.i : (uint64_t)v.i;
        do {
            *--p = (char)('0' + x % 10);
            x /= 10;
        } while (x);
        if (v.i < 0) *--p = '-';
        out = makeString(p, end - p);
        return;
    }
    case OT_FLOAT: print_float(buf, sizeof buf, v.f); break;
    case OT_BOOL: snprintf(buf, sizeof buf, "%s", v.i ? "true" : "false"); break;
    case OT_NULL: snprintf(buf, sizeof buf, "(null : 0x(nil))"); break;
    case OT_INSTANCE:
    case OT_TABLE:
    case OT_USERDATA: {
        Value r;
        // a _tostring that gives anything but a string leaves the usual text
        if (metaCall(v, MT_TOSTRING, 0, nullptr, r) && r.type == OT_STRING) {
            out = r;
            return;
        }
    }
    /* fallthrough */
    default: snprintf(buf, sizeof buf, "(%s : 0x%p)", type_name(v.type), (void *)v.o); break;
    }
    out = makeString(buf);
}

void SQVM::typeOf(const Value &v, Value &out) {
    if (v.type == OT_INSTANCE || v.type == OT_TABLE || v.type == OT_USERDATA) {
        Value r;
        if (metaCall(v, MT_TYPEOF, 0, nullptr, r)) {
            out = r;
            return;
        }
    }
    out = makeString(type_name(v.type));
}

void SQVM::clone(const Value &v, Value &out) {
    switch (v.type) {
    case OT_TABLE: {
        Table *t = v.t->clone(this);
        out = Value(t, OT_TABLE);
        Value r;
        Value arg = v;
        metaCall(out, MT_CLONED, 1, &arg, r);
        return;
    }
    case OT_ARRAY: {
        Array *a = array_new(shared);
        out = Value(a, OT_ARRAY);
        ss_account(shared, (int64_t)v.a->items.size() * 16);
        a->items = v.a->items;
        return;
    }
    case OT_INSTANCE: {
        Instance *i = instance_new(shared, v.ins->cls);
        out = Value(i, OT_INSTANCE);
        i->values = v.ins->values;
        Value r;
        Value arg = v;
        metaCall(out, MT_CLONED, 1, &arg, r);
        return;
    }
    case OT_CLASS: raise("cloning a class");
    default: raise("cloning a %s", type_name(v.type));
    }
}

bool SQVM::instanceOf(const Value &inst, const Value &cls) {
    if (cls.type != OT_CLASS) raise("cannot apply instanceof between a %s and a %s", type_name(cls.type), type_name(inst.type));
    if (inst.type != OT_INSTANCE) return false;
    for (ClassObj *c = inst.ins->cls; c; c = c->base)
        if (c == cls.cls) return true;
    return false;
}

Instance *SQVM::createInstance(ClassObj *cls) {
    Instance *i = instance_new(shared, cls);
    return i;
}

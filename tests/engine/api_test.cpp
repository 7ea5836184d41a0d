// C API behaviour that the script host relies on.
#include "squirrel.h"
#include "sqstdaux.h"
#include "sqstdio.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

struct Captured {
    std::string out;
    std::string err;
};

Captured *captured(HSQUIRRELVM v) { return static_cast<Captured *>(sq_getforeignptr(v)); }

void printOut(HSQUIRRELVM v, const SQChar *fmt, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    captured(v)->out += buf;
}

void printErr(HSQUIRRELVM v, const SQChar *fmt, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    captured(v)->err += buf;
}

// An engine opened the way the mapper script host opens it.
class Engine : public ::testing::Test {
protected:
    void SetUp() override {
        v = sq_open(1024);
        ASSERT_NE(v, nullptr);
        sq_setforeignptr(v, &cap);
        sq_setprintfunc(v, printOut, printErr);
        sq_pushroottable(v);
        sqstd_seterrorhandlers(v);
        sqstd_register_iolib(v);
    }
    void TearDown() override {
        sq_pop(v, 1);
        sq_close(v);
    }
    void registerNative(const char *name, SQFUNCTION fn) {
        sq_pushroottable(v);
        sq_pushstring(v, name, -1);
        sq_newclosure(v, fn, 0);
        sq_newslot(v, -3, SQFalse);
        sq_pop(v, 1);
    }
    SQRESULT run(const std::string &src) {
        SQInteger top = sq_gettop(v);
        SQRESULT r = sq_compilebuffer(v, src.c_str(), (SQInteger)src.size(), "test.nut", SQTrue);
        if (SQ_SUCCEEDED(r)) {
            sq_pushroottable(v);
            r = sq_call(v, 1, SQFalse, SQTrue);
        }
        sq_settop(v, top);
        return r;
    }
    // Calls a global function with integer arguments like the host's entry point calls.
    SQInteger callEntry(const char *name, std::initializer_list<SQInteger> args) {
        SQInteger top = sq_gettop(v);
        sq_pushroottable(v);
        sq_pushstring(v, name, -1);
        SQInteger result = -1;
        if (SQ_SUCCEEDED(sq_get(v, -2))) {
            sq_pushroottable(v);
            sq_pushuserpointer(v, &cap);
            for (SQInteger a : args) sq_pushinteger(v, a);
            result = sq_call(v, (SQInteger)args.size() + 2, SQFalse, SQTrue);
        }
        sq_settop(v, top);
        return result;
    }
    HSQUIRRELVM v = nullptr;
    Captured cap;
};

std::vector<std::string> g_seen;

SQInteger recordArgs(HSQUIRRELVM v) {
    g_seen.clear();
    SQInteger n = sq_gettop(v);
    for (SQInteger i = 1; i <= n; ++i) {
        switch (sq_gettype(v, i)) {
        case OT_TABLE: g_seen.push_back("table"); break;
        case OT_INTEGER: {
            SQInteger x;
            sq_getinteger(v, i, &x);
            g_seen.push_back("int:" + std::to_string(x));
            break;
        }
        case OT_USERPOINTER: g_seen.push_back("userpointer"); break;
        case OT_STRING: {
            const SQChar *s;
            sq_getstring(v, i, &s);
            g_seen.push_back(std::string("str:") + s);
            break;
        }
        default: g_seen.push_back("other"); break;
        }
    }
    return 0;
}

SQInteger failingNative(HSQUIRRELVM v) { return sq_throwerror(v, "argument number error"); }

SQInteger returnsSum(HSQUIRRELVM v) {
    SQInteger a = 0, b = 0;
    if (sq_gettype(v, 3) != OT_INTEGER || sq_gettype(v, 4) != OT_INTEGER || SQ_FAILED(sq_getinteger(v, 3, &a)) ||
        SQ_FAILED(sq_getinteger(v, 4, &b)))
        return sq_throwerror(v, "argument type error");
    sq_pushinteger(v, a + b);
    return 1;
}

SQInteger foreignCheck(HSQUIRRELVM v) {
    Captured *c = captured(v);
    c->out += "foreign ok\n";
    return 0;
}

} // namespace

TEST_F(Engine, RootTableStaysAtPositionOneAcrossCalls) {
    ASSERT_EQ(sq_gettop(v), 1);
    ASSERT_EQ(sq_gettype(v, 1), OT_TABLE);
    registerNative("record", recordArgs);
    ASSERT_TRUE(SQ_SUCCEEDED(run("function entry(d, a, b) { record(d, a, b); }")));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(callEntry("entry", {5, 6}), 0);
        EXPECT_EQ(sq_gettop(v), 1);
        EXPECT_EQ(sq_gettype(v, 1), OT_TABLE);
    }
    EXPECT_EQ(callEntry("missing_entry", {1}), -1);
    EXPECT_EQ(sq_gettop(v), 1);
}

TEST_F(Engine, NativesSeeThisFirstAndArgumentsAfter) {
    registerNative("record", recordArgs);
    ASSERT_TRUE(SQ_SUCCEEDED(run("function entry(d, a, b) { record(d, a, \"x\"); }")));
    ASSERT_EQ(callEntry("entry", {7, 8}), 0);
    std::vector<std::string> expected = {"table", "userpointer", "int:7", "str:x"};
    EXPECT_EQ(g_seen, expected);
}

TEST_F(Engine, NativeResultsAndErrorsReachTheScript) {
    registerNative("sum", returnsSum);
    registerNative("fail", failingNative);
    ASSERT_TRUE(SQ_SUCCEEDED(run("print(sum(null, 2, 3) + \"\\n\");"
                                 "try { fail(); } catch (e) { print(\"caught \" + e + \"\\n\"); }"
                                 "try { sum(null, 1.5, \"a\"); } catch (e) { print(\"caught \" + e + \"\\n\"); }")))
        << cap.err;
    EXPECT_EQ(cap.out, "5\ncaught argument number error\ncaught argument type error\n");
    EXPECT_EQ(cap.err, "");
}

TEST_F(Engine, ThrownNativeErrorReachesTheErrorHandlerAndFailsTheCall) {
    registerNative("fail", failingNative);
    ASSERT_TRUE(SQ_SUCCEEDED(run("function entry(d, a, b) { local x = a; fail(); }")));
    SQInteger r = callEntry("entry", {1, 2});
    EXPECT_LT(r, 0);
    EXPECT_NE(cap.err.find("AN ERROR HAS OCCURED [argument number error]"), std::string::npos) << cap.err;
    EXPECT_NE(cap.err.find("*FUNCTION [entry()] test.nut line [1]"), std::string::npos) << cap.err;
    EXPECT_NE(cap.err.find("[x] 1"), std::string::npos) << cap.err;
    EXPECT_EQ(sq_gettop(v), 1);
    sq_getlasterror(v);
    const SQChar *msg = nullptr;
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getstring(v, -1, &msg)));
    EXPECT_STREQ(msg, "argument number error");
    sq_pop(v, 1);
}

TEST_F(Engine, CallPushesResultAndLeavesTheClosure) {
    ASSERT_TRUE(SQ_SUCCEEDED(run("function twice(x) { return x * 2; }")));
    SQInteger top = sq_gettop(v);
    sq_pushroottable(v);
    sq_pushstring(v, "twice", -1);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_get(v, -2)));
    sq_pushroottable(v);
    sq_pushinteger(v, 21);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_call(v, 2, SQTrue, SQTrue)));
    SQInteger result = 0;
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getinteger(v, -1, &result)));
    EXPECT_EQ(result, 42);
    EXPECT_EQ(sq_gettype(v, -2), OT_CLOSURE); // the closure stays, the arguments are gone
    EXPECT_EQ(sq_gettop(v), top + 3);
    sq_settop(v, top);
    EXPECT_EQ(sq_gettop(v), top);
}

TEST_F(Engine, ForeignPointerAndPrintFunction) {
    EXPECT_EQ(sq_getforeignptr(v), &cap);
    EXPECT_EQ(sq_getprintfunc(v), printOut);
    EXPECT_EQ(sq_geterrorfunc(v), printErr);
    registerNative("check", foreignCheck);
    ASSERT_TRUE(SQ_SUCCEEDED(run("check(); print(\"n=\" + 5 + \" f=\" + 0.5); error(\"to err\");")));
    EXPECT_EQ(cap.out, "foreign ok\nn=5 f=0.5");
    EXPECT_EQ(cap.err, "to err");
}

TEST_F(Engine, CompileErrorsGoThroughTheCompilerHandler) {
    std::string src = "local a = 1;\nlocal b = a * ;\n";
    SQInteger top = sq_gettop(v);
    EXPECT_TRUE(SQ_FAILED(sq_compilebuffer(v, src.c_str(), (SQInteger)src.size(), "bad.nut", SQTrue)));
    EXPECT_EQ(cap.err, "bad.nut line = (2) column = (16) : error expression expected\n");
    EXPECT_EQ(sq_gettop(v), top);
    cap.err.clear();
    EXPECT_TRUE(SQ_FAILED(sq_compilebuffer(v, src.c_str(), (SQInteger)src.size(), "bad.nut", SQFalse)));
    EXPECT_EQ(cap.err, "");
}

TEST_F(Engine, DofileRunsTopLevelCodeWithTheRootTable) {
    char path[] = "/tmp/holvin_sq_dofileXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    {
        std::ofstream f(path);
        f << "loaded <- this == getroottable();\nfunction cpu_dump(d, a, b) { return a + b; }\n";
    }
    ASSERT_TRUE(SQ_SUCCEEDED(sqstd_dofile(v, path, SQFalse, SQTrue)));
    EXPECT_EQ(sq_gettop(v), 1);
    ASSERT_TRUE(SQ_SUCCEEDED(run("print(loaded + \" \" + cpu_dump(null, 2, 3));")));
    EXPECT_EQ(cap.out, "true 5");
    unlink(path);
    EXPECT_TRUE(SQ_FAILED(sqstd_dofile(v, path, SQFalse, SQTrue)));
    EXPECT_EQ(sq_gettop(v), 1);
}

TEST_F(Engine, HeldObjectsSurviveCollection) {
    ASSERT_TRUE(SQ_SUCCEEDED(run("holder <- { value = 7 }; holder.self <- holder;")));
    sq_pushroottable(v);
    sq_pushstring(v, "holder", -1);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_get(v, -2)));
    HSQOBJECT obj;
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getstackobj(v, -1, &obj)));
    sq_addref(v, &obj);
    sq_pop(v, 2);
    ASSERT_TRUE(SQ_SUCCEEDED(run("delete holder;")));
    sq_collectgarbage(v);
    sq_pushobject(v, obj);
    sq_pushstring(v, "value", -1);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_get(v, -2)));
    SQInteger x = 0;
    sq_getinteger(v, -1, &x);
    EXPECT_EQ(x, 7);
    sq_pop(v, 2);
    sq_release(v, &obj);
    EXPECT_GE(sq_collectgarbage(v), 1); // the self-referencing table is now garbage
}

TEST_F(Engine, ThreadSuspendsAndWakesUp) {
    ASSERT_TRUE(SQ_SUCCEEDED(run("function worker(n) { local r = suspend(n + 1); return r * 10; }")));
    HSQUIRRELVM t = sq_newthread(v, 1024);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(sq_gettype(v, -1), OT_THREAD);
    sq_pushroottable(t);
    sq_pushstring(t, "worker", -1);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_get(t, -2)));
    sq_pushroottable(t);
    sq_pushinteger(t, 4);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_call(t, 2, SQTrue, SQTrue)));
    EXPECT_EQ(sq_getvmstate(t), SQ_VMSTATE_SUSPENDED);
    sq_pushinteger(t, 3);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_wakeupvm(t, SQTrue, SQTrue, SQTrue, SQFalse)));
    SQInteger r = 0;
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getinteger(t, -1, &r)));
    EXPECT_EQ(r, 30);
    EXPECT_EQ(sq_getvmstate(t), SQ_VMSTATE_IDLE);
    sq_pop(v, 1);
}

TEST_F(Engine, MisuseReturnsErrors) {
    SQInteger i;
    SQFloat f;
    const SQChar *s;
    SQUserPointer p;
    sq_pushstring(v, "text", -1);
    EXPECT_TRUE(SQ_FAILED(sq_getinteger(v, -1, &i)));
    EXPECT_TRUE(SQ_FAILED(sq_getfloat(v, -1, &f)));
    EXPECT_TRUE(SQ_FAILED(sq_getuserpointer(v, -1, &p)));
    EXPECT_TRUE(SQ_FAILED(sq_getstring(v, 50, &s)));
    EXPECT_TRUE(SQ_FAILED(sq_getstring(v, 0, &s)));
    EXPECT_TRUE(SQ_FAILED(sq_call(v, 5, SQFalse, SQFalse))); // fewer values than parameters
    EXPECT_TRUE(SQ_FAILED(sq_newslot(v, -1, SQFalse)));      // not enough values
    EXPECT_TRUE(SQ_FAILED(sq_arrayappend(v, -1)));           // not an array
    sq_pushroottable(v);
    EXPECT_TRUE(SQ_FAILED(sq_call(v, 1, SQFalse, SQFalse))); // a string is not callable
    EXPECT_EQ(sq_gettop(v), 2);                              // the parameters are gone, the callee stays
    sq_pop(v, 1);
    sq_pushroottable(v);
    sq_pushstring(v, "no_such_slot", -1);
    EXPECT_TRUE(SQ_FAILED(sq_get(v, -2)));
    EXPECT_EQ(sq_gettop(v), 2);
    sq_pushnull(v);
    sq_pushinteger(v, 1);
    EXPECT_TRUE(SQ_FAILED(sq_newslot(v, -3, SQFalse))); // null key
    sq_settop(v, 1);
    sq_pop(v, 10); // popping more than the frame holds stops at its base
    EXPECT_EQ(sq_gettop(v), 0);
    sq_pushroottable(v);
}

// Found by the fuzzer: frames pushed during a native call moved the frame
// vector under the running function.
TEST_F(Engine, DeepCallsThroughNativesKeepFramesIntact) {
    ASSERT_TRUE(SQ_SUCCEEDED(run("local f = function(n) { return n == 0 ? 0 : callee()(n - 1) + 1; };"
                                 "print(f(3000) + \" \");"
                                 "function g(n) { return n == 0 ? 0 : g.call(this, n - 1) + 1; }"
                                 "print(g(150));")))
        << cap.err;
    EXPECT_EQ(cap.out, "3000 150");
}

// Closures made inside a generator share its locals while it is suspended and
// after it moves to another stack position on resume.
TEST_F(Engine, GeneratorClosuresShareLocalsAcrossYields) {
    ASSERT_TRUE(SQ_SUCCEEDED(run("local fns = [];"
                                 "function g() {"
                                 "  local x = 1;"
                                 "  fns.append(function() { return x; });"
                                 "  fns.append(function(v) { x = v; });"
                                 "  yield x; x = 2; yield x; yield x; x = 9; return x;"
                                 "}"
                                 "local gen = g();"
                                 "local show = @(v) print(v + \" \");"
                                 "show(resume gen); show(fns[0]());"
                                 "show(resume gen); show(fns[0]());"
                                 "fns[1](7); show(fns[0]());"
                                 "function deeper(n) { return n == 0 ? resume gen : deeper(n - 1); }"
                                 "show(deeper(5));"
                                 "show(resume gen); show(fns[0]());"
                                 "fns.clear();"
                                 "gen = g(); resume gen; resume gen; gen = null;"
                                 "fns[1](5); print(fns[0]());")))
        << cap.err;
    EXPECT_EQ(cap.out, "1 1 2 2 7 7 9 9 5");
}

TEST_F(Engine, RunawayScriptsEndInErrors) {
    sq_setmemorylimit(v, 16 << 20);
    EXPECT_TRUE(SQ_FAILED(run("local a = []; while (true) a.append(\"x\" + a.len());")));
    EXPECT_NE(cap.err.find("not enough memory"), std::string::npos) << cap.err.substr(0, 200);
    sq_setmemorylimit(v, 0);
    cap.err.clear();
    EXPECT_TRUE(SQ_FAILED(run("function f(n) { return f(n + 1) + 1; } f(0);")));
    EXPECT_NE(cap.err.find("stack overflow"), std::string::npos) << cap.err.substr(0, 200);
    cap.err.clear();
    sq_setinstructionlimit(v, 100000);
    EXPECT_TRUE(SQ_FAILED(run("while (true) { try { while (true) {} } catch (e) {} }")));
    EXPECT_NE(cap.err.find("instruction budget exhausted"), std::string::npos) << cap.err.substr(0, 200);
    sq_setinstructionlimit(v, 0);
    // the engine is still usable afterwards
    EXPECT_TRUE(SQ_SUCCEEDED(run("print(\"alive\");")));
    EXPECT_EQ(cap.out, "alive");
}

// Objects of every size are made, dropped and made again in one engine, so
// memory given back is reused by objects of other kinds and contents; every
// survivor must still hold its own.
TEST_F(Engine, ReusedMemoryKeepsEveryObjectIntact) {
    ASSERT_TRUE(SQ_SUCCEEDED(run(
        "function word(n, c) { local s = \"\"; for (local i = 0; i < n; i++) s += c.tochar(); return s; }"
        "function table(n, seed) { local t = {}; for (local i = 0; i < n; i++) t[\"k\" + i] <- seed + i; return t; }"
        "local kept = [];"
        "for (local round = 0; round < 3; round++) {"
        "  local dropped = [];"
        "  for (local n = 0; n < 700; n += 7) {"
        "    local c = 65 + (n + round) % 26;"
        "    local item = { text = word(n, c), fields = table(n % 40, n), list = array(n % 70, n), c = c, n = n };"
        "    if ((n / 7 + round) % 2 == 0) kept.append(item); else dropped.append(item);"
        "  }"
        "  dropped = null;"
        "}"
        "local bad = 0;"
        "foreach (item in kept) {"
        "  if (item.text != word(item.n, item.c) || item.fields.len() != item.n % 40) bad++;"
        "  foreach (k, v in item.fields) if (v != item.n + k.slice(1).tointeger()) bad++;"
        "  foreach (x in item.list) if (x != item.n) bad++;"
        "}"
        "print(kept.len() + \" kept, \" + bad + \" wrong\");")))
        << cap.err;
    EXPECT_EQ(cap.out, "150 kept, 0 wrong");
}

SQInteger countsArguments(HSQUIRRELVM v) {
    sq_pushinteger(v, sq_gettop(v));
    return 1;
}

// Type masks past the first few are kept as well as the first ones.
TEST_F(Engine, EveryParameterMaskOfANativeIsChecked) {
    sq_pushroottable(v);
    sq_pushstring(v, "ten", -1);
    sq_newclosure(v, countsArguments, 0);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_setparamscheck(v, 11, ".iiiiiiiiis")));
    sq_newslot(v, -3, SQFalse);
    sq_pop(v, 1);
    const struct {
        const char *call;
        bool ok;
    } cases[] = {
        {"print(ten(1, 2, 3, 4, 5, 6, 7, 8, 9, \"x\"));", true},
        {"ten(1, 2, 3, 4, 5, 6, 7, 8, 9, 10);", false},   // the tenth argument, past the inline masks
        {"ten(1, 2, 3, 4, 5, 6, \"x\", 8, 9, \"x\");", false}, // the seventh, inside them
    };
    for (const auto &c : cases) {
        cap.err.clear();
        EXPECT_EQ(SQ_SUCCEEDED(run(c.call)), c.ok) << c.call << "\n" << cap.err;
    }
    EXPECT_EQ(cap.out, "11");
}

// The methods every value of a type has are there the first time a script
// asks for them, in an engine that has not used that type's methods before.
TEST_F(Engine, TypeMethodsAreThereOnFirstUse) {
    ASSERT_TRUE(SQ_SUCCEEDED(run(
        "class C { x = 1; function f() { return 2; } }"
        "function gen() { yield 5; }"
        "local g = gen(), t = {a = 1}, n = 65, f = 2.5, b = true;"
        "local parts = ["
        "  t.len(), t.rawin(\"a\"), \"len\" in t, t.rawin(\"len\"), [1, 2, 3].top(), \"abc\".toupper(), n.tochar(),"
        "  f.tointeger(), b.tofloat(), gen.getinfos().name, print.getinfos().native, g.getstatus(),"
        "  C.getbase() == null, C().getclass() == C, t.weakref().ref() == t, ::newthread(gen).getstatus(), C.rawin(\"f\")"
        "];"
        "local out = \"\"; foreach (p in parts) out += p + \" \";"
        "print(out);"
        "try { t.nosuchmethod(); } catch (e) { print(\"|\" + e); }")))
        << cap.err;
    // as the reference interpreter prints it
    EXPECT_EQ(cap.out, "1 true false false 3 ABC A 2 1 gen true suspended true true true idle true "
                       "|the index 'nosuchmethod' does not exist");
}

// sq_getdefaultdelegate gives each type's table of methods, and an error for
// the types that have none.
TEST_F(Engine, DefaultDelegateOfEveryType) {
    const struct {
        SQObjectType type;
        const char *method; // null: the type has no default delegate
    } cases[] = {
        {OT_TABLE, "rawget"},       {OT_ARRAY, "append"},     {OT_STRING, "slice"},    {OT_INTEGER, "tochar"},
        {OT_FLOAT, "tointeger"},    {OT_BOOL, "tostring"},    {OT_CLOSURE, "pcall"},   {OT_NATIVECLOSURE, "bindenv"},
        {OT_GENERATOR, "getstatus"}, {OT_THREAD, "wakeup"},   {OT_CLASS, "newmember"}, {OT_INSTANCE, "getclass"},
        {OT_WEAKREF, "ref"},        {OT_USERDATA, nullptr},   {OT_NULL, nullptr},      {OT_USERPOINTER, nullptr},
    };
    for (const auto &c : cases) {
        SQInteger top = sq_gettop(v);
        SQRESULT r = sq_getdefaultdelegate(v, c.type);
        if (!c.method) {
            EXPECT_TRUE(SQ_FAILED(r)) << c.type;
            EXPECT_EQ(sq_gettop(v), top);
            continue;
        }
        ASSERT_TRUE(SQ_SUCCEEDED(r)) << c.type;
        EXPECT_EQ(sq_gettype(v, -1), OT_TABLE);
        sq_pushstring(v, c.method, -1);
        EXPECT_TRUE(SQ_SUCCEEDED(sq_rawget(v, -2))) << c.method;
        EXPECT_EQ(sq_gettype(v, -1), OT_NATIVECLOSURE) << c.method;
        sq_settop(v, top);
    }
}

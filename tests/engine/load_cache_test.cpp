// Loading the same script file in one fresh engine after another: the
// second and later loads may reuse the first compile, and must behave
// exactly as a compile would.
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

void print(HSQUIRRELVM v, const SQChar *fmt, ...) {
    char buf[2048];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    *static_cast<std::string *>(sq_getforeignptr(v)) += buf;
}

// Prints every constant, enums with their members, in the table's order.
const char *kShowConstants = R"(
foreach (k, c in getconsttable()) {
    local text = k + "=";
    if (typeof c == "table") foreach (m, x in c) text += m + ":" + x + ",";
    else text += c;
    print(text + ";");
}
)";

// What a fresh engine, opened as the mapper script host opens it, prints
// and reports when it runs `prelude`, loads `path`, calls main() if the file
// made one, and shows its constants.
std::string runFile(const std::string &prelude, const std::string &path) {
    std::string out;
    HSQUIRRELVM v = sq_open(1024);
    sq_setforeignptr(v, &out);
    sq_setprintfunc(v, print, print);
    sq_pushroottable(v);
    sqstd_seterrorhandlers(v);
    sqstd_register_iolib(v);
    auto run = [&](const std::string &src) {
        if (SQ_SUCCEEDED(sq_compilebuffer(v, src.c_str(), (SQInteger)src.size(), "host.nut", SQTrue))) {
            sq_pushroottable(v);
            sq_call(v, 1, SQFalse, SQTrue);
            sq_pop(v, 1);
        }
    };
    run(prelude);
    out += SQ_SUCCEEDED(sqstd_dofile(v, path.c_str(), SQFalse, SQTrue)) ? "[loaded]" : "[failed]";
    run("if (\"main\" in getroottable()) main();");
    run(kShowConstants);
    sq_pop(v, 1);
    sq_close(v);
    return out;
}

class ScriptFile {
public:
    ScriptFile() {
        char name[] = "/tmp/holvin_load_cacheXXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        path_ = name;
    }
    ~ScriptFile() { unlink(path_.c_str()); }
    void write(const std::string &text) const { std::ofstream(path_, std::ios::binary | std::ios::trunc) << text; }
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

} // namespace

TEST(LoadCache, ASecondLoadBehavesAsTheFirst) {
    const struct {
        const char *what;
        const char *source;
    } cases[] = {
        {"constants and enums, used and left behind",
         "const BANK = 0x2000;\nconst NAME = \"prg\";\nconst HALF = 0.5;\nconst ON = true;\n"
         "enum Chip { PRG, CHR = 8, RAM = \"ram\" }\n"
         "function main() { print(BANK + NAME + HALF + ON + Chip.CHR + Chip.RAM + \"\\n\"); }\n"},
        {"nested functions, defaults, varargs, closures",
         "function count(...) { return vargv.len(); }\n"
         "function outer(a, b = 3) {\n  local n = count(a, b);\n  return function(c) { return a + b + c + n; };\n}\n"
         "function main() { print(outer(1)(2) + \" \" + outer(1, 20)(0) + \"\\n\"); }\n"},
        {"classes, generators and strings",
         "class Board { size = 4; function banks() { for (local i = 0; i < size; ++i) yield i * 0x4000; } }\n"
         "function main() { local s = \"\"; foreach (b in Board().banks()) s += format(\"%05X \", b); print(s + \"\\n\"); }\n"},
        {"a runtime error reports the file's lines",
         "function inner(x) {\n  return x.missing;\n}\nfunction main() {\n  inner({});\n}\n"},
        {"an enum used whole as a value",
         "enum Mode { A, B }\nlocal m = Mode;\nfunction main() { print(typeof m + \"\\n\"); }\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptFile file;
        file.write(c.source);
        const std::string first = runFile("", file.path());
        EXPECT_NE(first.find("[loaded]"), std::string::npos) << first;
        for (int again = 0; again < 2; ++again) EXPECT_EQ(runFile("", file.path()), first);
    }
}

// What a name compiles to depends on the constants declared before the
// file was loaded: a load must not reuse a compile made against others.
TEST(LoadCache, EarlierConstantsAreTakenIntoAccount) {
    ScriptFile file;
    file.write("function main() { print(\"K=\" + K + \"\\n\"); }\n");
    const struct {
        const char *prelude;
        const char *shows;
    } cases[] = {
        {"const K = 1;", "K=1\n"},
        {"const K = 2;", "K=2\n"},
        {"K <- \"global\";", "K=global\n"},
        {"enum K { A }", nullptr},  // an enum whole: a compile error
        {"const K = 1;", "K=1\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.prelude);
        const std::string out = runFile(c.prelude, file.path());
        if (c.shows) {
            EXPECT_NE(out.find(c.shows), std::string::npos) << out;
        }
    }
}

TEST(LoadCache, AChangedFileIsCompiledAgain) {
    ScriptFile file;
    file.write("function main() { print(\"one\\n\"); }\n");
    EXPECT_NE(runFile("", file.path()).find("one"), std::string::npos);
    file.write("function main() { print(\"two\\n\"); }\n");  // same length
    EXPECT_NE(runFile("", file.path()).find("two"), std::string::npos);
}

TEST(LoadCache, ACompileErrorIsReportedAtEveryLoad) {
    ScriptFile file;
    file.write("const A = 1;\nlocal b = A * ;\n");
    for (int load = 0; load < 2; ++load) {
        const std::string out = runFile("", file.path());
        EXPECT_NE(out.find("line = (2) column = (16) : error expression expected"), std::string::npos) << out;
        EXPECT_NE(out.find("[failed]"), std::string::npos) << out;
    }
}

// Script files read whole, kept by their status: a read must always give
// the file's bytes as they are now, whatever was kept before.
#include "sq_source_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class TempDir {
public:
    TempDir() {
        char name[] = "/tmp/holvin_source_filesXXXXXX";
        path_ = mkdtemp(name) ? name : "";
    }
    ~TempDir() {
        for (const char *f : {"/a.nut", "/b.nut"}) unlink((path_ + f).c_str());
        rmdir(path_.c_str());
    }
    std::string file(const char *name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void write(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string readBack(const std::string &path) {
    std::string out = "<unreadable>";
    if (!read_source_file(path.c_str(), out)) return "<unreadable>";
    return out;
}

// Times a second apart from the first write's, as an old file would have.
void setModified(const std::string &path, time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

struct Settle {
    explicit Settle(int seconds) { set_source_settle_seconds(seconds); }
    ~Settle() { set_source_settle_seconds(3); }
};

} // namespace

// With every file kept at once, each way a file can change is seen.
TEST(SourceFiles, EveryChangeOfAKeptFileIsSeen) {
    const Settle keepAll(0);
    const struct {
        const char *what;
        void (*change)(const std::string &path, const std::string &other);
        const char *expected;
    } cases[] = {
        {"rewritten with another length", [](const std::string &p, const std::string &) { write(p, "longer text"); },
         "longer text"},
        {"replaced by renaming another file over it",
         [](const std::string &p, const std::string &other) {
             write(other, "other");
             std::rename(other.c_str(), p.c_str());
         },
         "other"},
        {"rewritten in place, same length, other modification time",
         [](const std::string &p, const std::string &) {
             write(p, "FIRST");
             setModified(p, 1000000000);
         },
         "FIRST"},
        {"deleted", [](const std::string &p, const std::string &) { unlink(p.c_str()); }, "<unreadable>"},
        {"made a directory",
         [](const std::string &p, const std::string &) {
             unlink(p.c_str());
             mkdir(p.c_str(), 0700);
         },
         "<unreadable>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir dir;
        const std::string path = dir.file("a.nut");
        write(path, "first");
        setModified(path, 900000000);
        ASSERT_EQ(readBack(path), "first");
        ASSERT_EQ(readBack(path), "first");
        c.change(path, dir.file("b.nut"));
        EXPECT_EQ(readBack(path), c.expected);
        rmdir(path.c_str());
    }
}

// A file written just now may be written again within the same tick of the
// file system's clock, its status unchanged: it is read every time.
TEST(SourceFiles, AFileWrittenJustNowIsReadEveryTime) {
    const TempDir dir;
    const std::string path = dir.file("a.nut");
    for (const char *text : {"one", "two", "six"}) {
        write(path, text);
        setModified(path, 1000000000);  // the same modification time each time
        EXPECT_EQ(readBack(path), text);
    }
    EXPECT_EQ(readBack(dir.file("missing.nut")), "<unreadable>");
}

// What is not a regular file (a pipe, a device) may never end: its text is
// read up to its first NUL byte, where the lexer would stop anyway; a
// compiled script, which holds NUL bytes, is read to its end.
TEST(SourceFiles, AStreamThatIsNoFileEndsAtItsFirstNul) {
    const struct {
        const char *what;
        std::string written;
        std::string expected;
    } cases[] = {
        {"text with a NUL", std::string("print(1)\0print(2)", 17), "print(1)"},
        {"text without one", "print(1)", "print(1)"},
        {"a NUL first", std::string("\0print(2)", 9), ""},
        {"a compiled script", std::string("HSQB\0\1\0\2", 8), std::string("HSQB\0\1\0\2", 8)},
        {"the tag's beginning, then a NUL", std::string("HS\0Q", 4), "HS"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        ASSERT_EQ(::write(ends[1], c.written.data(), c.written.size()), (ssize_t)c.written.size());
        close(ends[1]);
        EXPECT_EQ(readBack("/proc/self/fd/" + std::to_string(ends[0])), c.expected);
        close(ends[0]);
    }
    EXPECT_EQ(readBack("/dev/zero"), "");
}

// Script files read whole, their bytes kept by the file's status (see the
// header).
#include "sq_source_files.h"
#include <atomic>
#include <cstdio>

#ifdef __linux__
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#endif

namespace {

std::atomic<int> settleSeconds{3};

#ifdef __linux__

// Kept bytes beyond this many make the cache start afresh.
constexpr size_t kLimitBytes = (size_t)16 << 20;

struct Status {
    dev_t dev;
    ino_t ino;
    off_t size;
    timespec mtime;
    timespec ctime;
    bool operator==(const Status &o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
               ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

Status status_of(const struct stat &st) { return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim}; }

struct Kept {
    Status status;
    std::string bytes;
};

std::mutex lock;
std::unordered_map<std::string, Kept> kept; // by path as given
size_t bytesKept = 0;

// Compiled scripts begin with these bytes; any other file is source text.
constexpr char kCompiledTag[] = {'H', 'S', 'Q', 'B'};

// Whole file from an open descriptor; reads until end of file, so a file
// that grew since its status was taken is read whole too. A source text
// ends at its first NUL byte, where the lexer stops; with `endAtNul` the
// reading stops there too (a device or a pipe may never reach an end:
// /dev/zero is an empty script, not one that fills the memory).
bool read_descriptor(int fd, size_t expected, bool endAtNul, std::string &out) {
    out.resize(expected + 1);
    size_t done = 0;
    for (;;) {
        if (done == out.size()) out.resize(out.size() * 2);
        const ssize_t n = read(fd, &out[done], out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        const size_t from = done;
        done += (size_t)n;
        // While the bytes read are the compiled tag or its beginning, no NUL
        // has come (the tag has none); past that, the first one ends a text.
        const size_t head = done < sizeof kCompiledTag ? done : sizeof kCompiledTag;
        if (endAtNul && memcmp(out.data(), kCompiledTag, head) != 0) {
            if (const void *nul = memchr(out.data() + from, 0, done - from)) {
                done = (size_t)((const char *)nul - out.data());
                break;
            }
        }
    }
    out.resize(done);
    return true;
}

bool settled(const timespec &changed) {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const time_t by = changed.tv_sec + settleSeconds.load();
    return by < now.tv_sec || (by == now.tv_sec && changed.tv_nsec <= now.tv_nsec);
}

#endif

} // namespace

bool read_source_file(const char *path, std::string &out) {
    out.clear();
#ifdef __linux__
    struct stat st;
    if (stat(path, &st) == 0 && S_ISREG(st.st_mode)) {
        std::lock_guard<std::mutex> hold(lock);
        const auto it = kept.find(path);
        if (it != kept.end() && it->second.status == status_of(st)) {
            out = it->second.bytes;
            return true;
        }
    }
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool statusKnown = fstat(fd, &st) == 0;
    const bool regular = statusKnown && S_ISREG(st.st_mode);
    const bool ok = read_descriptor(fd, regular ? (size_t)st.st_size : 0, !regular, out);
    close(fd);
    if (!ok) return false;
    if (statusKnown && S_ISREG(st.st_mode) && (off_t)out.size() == st.st_size && settled(st.st_ctim)) {
        std::lock_guard<std::mutex> hold(lock);
        if (bytesKept + out.size() > kLimitBytes) {
            kept.clear();
            bytesKept = 0;
        }
        Kept &k = kept[path];
        bytesKept -= k.bytes.size();
        bytesKept += out.size();
        k.status = status_of(st);
        k.bytes = out;
    }
    return true;
#else
    FILE *f = fopen(path, "rb");
    if (!f) return false;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    const bool ok = !ferror(f);
    fclose(f);
    return ok;
#endif
}

void set_source_settle_seconds(int seconds) { settleSeconds = seconds; }

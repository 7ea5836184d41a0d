// The string library: format, the strip family, split, escape,
// startswith/endswith and the regexp class.
#include "sq_regex.h"
#include "sq_stream.h"
#include "sqstdstring.h"
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using sqlib::LibFunction;
using sqlib::Regex;

bool space(char c) { return isspace((unsigned char)c) != 0; }

// One conversion: flags, a width and a precision of at most two digits each.
// Copies "%<spec><conversion>" into spec and returns the conversion's index,
// or -1 after raising an error.
SQInteger parse_conversion(HSQUIRRELVM v, const char *src, SQInteger n, std::string &spec) {
    SQInteger start = n;
    while (src[n] == '-' || src[n] == '+' || src[n] == ' ' || src[n] == '#' || src[n] == '0') ++n;
    int digits = 0;
    while (isdigit((unsigned char)src[n])) {
        ++n;
        if (++digits >= 3) return sq_throwerror(v, "width format too long");
    }
    if (src[n] == '.') {
        ++n;
        digits = 0;
        while (isdigit((unsigned char)src[n])) {
            ++n;
            if (++digits >= 3) return sq_throwerror(v, "precision format too long");
        }
    }
    if (n - start > 20) return sq_throwerror(v, "format too long");
    spec.assign("%");
    spec.append(src + start, (size_t)(n - start + 1));
    return n;
}

template <typename T> void append_formatted(std::string &out, const std::string &spec, T value) {
    char small[128];
    int len = snprintf(small, sizeof small, spec.c_str(), value);
    if (len < 0) return;
    if ((size_t)len < sizeof small) {
        out.append(small, (size_t)len);
        return;
    }
    std::string big((size_t)len + 1, '\0');
    snprintf(&big[0], big.size(), spec.c_str(), value);
    out.append(big.data(), (size_t)len);
}

SQRESULT format_into(HSQUIRRELVM v, SQInteger fmtidx, std::string &out) {
    const SQChar *format;
    sq_getstring(v, fmtidx, &format);
    SQInteger size = sq_getsize(v, fmtidx);
    SQInteger arg = fmtidx + 1;
    std::string spec;
    SQInteger n = 0;
    while (n < size) {
        if (format[n] != '%') {
            out += format[n++];
            continue;
        }
        if (format[n + 1] == '%') {
            out += '%';
            n += 2;
            continue;
        }
        ++n;
        if (arg > sq_gettop(v)) return sq_throwerror(v, "not enough paramters for the given format string");
        n = parse_conversion(v, format, n, spec);
        if (n < 0) return SQ_ERROR;
        switch (format[n]) {
        case 's': {
            const SQChar *s;
            if (SQ_FAILED(sq_getstring(v, arg, &s))) return sq_throwerror(v, "string expected for the specified format");
            append_formatted(out, spec, s);
            break;
        }
        case 'i': case 'd': case 'o': case 'u': case 'x': case 'X':
        case 'c': {
            SQInteger i;
            if (SQ_FAILED(sq_getinteger(v, arg, &i)))
                return sq_throwerror(v, "integer expected for the specified format");
            if (format[n] == 'c') {
                append_formatted(out, spec, (int)i);
            } else {
                spec.insert(spec.size() - 1, "ll");
                append_formatted(out, spec, (long long)i);
            }
            break;
        }
        case 'f': case 'g': case 'G': case 'e': case 'E': {
            SQFloat f;
            if (SQ_FAILED(sq_getfloat(v, arg, &f))) return sq_throwerror(v, "float expected for the specified format");
            append_formatted(out, spec, (double)f);
            break;
        }
        default: return sq_throwerror(v, "invalid format");
        }
        ++n;
        ++arg;
    }
    return SQ_OK;
}

SQInteger str_format(HSQUIRRELVM v) {
    std::string out;
    if (SQ_FAILED(format_into(v, 2, out))) return SQ_ERROR;
    sq_pushstring(v, out.data(), (SQInteger)out.size());
    return 1;
}

// Leading white space ends at the first NUL; trailing white space is counted
// from the string's real end.
const char *strip_left(const char *s) {
    while (*s && space(*s)) ++s;
    return s;
}

const char *strip_right(const char *s, SQInteger len) {
    const char *t = s + len;
    while (t > s && space(t[-1])) --t;
    return t;
}

SQInteger str_strip(HSQUIRRELVM v) {
    const SQChar *s;
    sq_getstring(v, 2, &s);
    const char *start = strip_left(s), *end = strip_right(s, sq_getsize(v, 2));
    if (end < start) end = start; // only white space
    sq_pushstring(v, start, end - start);
    return 1;
}

SQInteger str_lstrip(HSQUIRRELVM v) {
    const SQChar *s;
    sq_getstring(v, 2, &s);
    sq_pushstring(v, strip_left(s), -1);
    return 1;
}

SQInteger str_rstrip(HSQUIRRELVM v) {
    const SQChar *s;
    sq_getstring(v, 2, &s);
    sq_pushstring(v, s, strip_right(s, sq_getsize(v, 2)) - s);
    return 1;
}

// split(s, separators): the pieces between any of the separator characters;
// no piece follows a trailing separator.
SQInteger str_split(HSQUIRRELVM v) {
    const SQChar *s, *seps;
    sq_getstring(v, 2, &s);
    sq_getstring(v, 3, &seps);
    SQInteger nseps = sq_getsize(v, 3);
    if (nseps == 0) return sq_throwerror(v, "empty separators string");
    sq_newarray(v, 0);
    const char *start = s, *p = s;
    for (; *p; ++p) {
        if (memchr(seps, *p, (size_t)nseps)) {
            sq_pushstring(v, start, p - start);
            sq_arrayappend(v, -2);
            start = p + 1;
        }
    }
    if (p != start) {
        sq_pushstring(v, start, p - start);
        sq_arrayappend(v, -2);
    }
    return 1;
}

SQInteger str_escape(HSQUIRRELVM v) {
    const SQChar *s;
    sq_getstring(v, 2, &s);
    SQInteger size = sq_getsize(v, 2);
    std::string out;
    bool escaped = false;
    for (SQInteger i = 0; i < size; ++i) {
        char c = s[i];
        char esc = 0;
        if (c == 0)
            esc = '0';
        else if (c == '\\' || c == '"' || c == '\'')
            esc = c;
        if (esc) {
            out += '\\';
            out += esc;
            escaped = true;
        } else if ((signed char)c > 0 && isprint((unsigned char)c)) {
            out += c;
        } else {
            // a byte above 0x7F is a negative char and shows as eight digits
            char hex[16];
            snprintf(hex, sizeof hex, "\\x%02x", (int)(signed char)c);
            out += hex;
            escaped = true;
        }
    }
    if (escaped)
        sq_pushstring(v, out.data(), (SQInteger)out.size());
    else
        sq_push(v, 2);
    return 1;
}

SQInteger str_startswith(HSQUIRRELVM v) {
    const SQChar *s, *prefix;
    sq_getstring(v, 2, &s);
    sq_getstring(v, 3, &prefix);
    SQInteger len = sq_getsize(v, 2), plen = sq_getsize(v, 3);
    sq_pushbool(v, plen <= len && memcmp(s, prefix, (size_t)plen) == 0);
    return 1;
}

SQInteger str_endswith(HSQUIRRELVM v) {
    const SQChar *s, *suffix;
    sq_getstring(v, 2, &s);
    sq_getstring(v, 3, &suffix);
    SQInteger len = sq_getsize(v, 2), slen = sq_getsize(v, 3);
    sq_pushbool(v, slen <= len && memcmp(s + len - slen, suffix, (size_t)slen) == 0);
    return 1;
}

// ---- regexp

const char kRegexTag[] = "holvin.regexp";

Regex *regex_self(HSQUIRRELVM v) {
    SQUserPointer p = nullptr;
    if (SQ_FAILED(sq_getinstanceup(v, 1, &p, (SQUserPointer)kRegexTag))) return nullptr;
    return static_cast<Regex *>(p);
}

#define REGEX_SELF()                                                                                                   \
    Regex *self = regex_self(v);                                                                                       \
    if (!self) return sq_throwerror(v, "invalid type tag");

SQInteger regex_release(SQUserPointer p, SQInteger) {
    delete static_cast<Regex *>(p);
    return 1;
}

SQInteger regex_constructor(HSQUIRRELVM v) {
    const SQChar *pattern;
    sq_getstring(v, 2, &pattern);
    const char *error = "invalid expression";
    std::unique_ptr<Regex> re = Regex::compile(pattern, &error);
    if (!re) return sq_throwerror(v, error);
    sq_setinstanceup(v, 1, re.release());
    sq_setreleasehook(v, 1, regex_release);
    return 0;
}

SQInteger regex_match(HSQUIRRELVM v) {
    REGEX_SELF();
    const SQChar *s;
    sq_getstring(v, 2, &s);
    sq_pushbool(v, self->match(s));
    return 1;
}

void push_span(HSQUIRRELVM v, SQInteger begin, SQInteger end) {
    sq_newtable(v);
    sq_pushstring(v, "begin", -1);
    sq_pushinteger(v, begin);
    sq_rawset(v, -3);
    sq_pushstring(v, "end", -1);
    sq_pushinteger(v, end);
    sq_rawset(v, -3);
}

// Runs the search from the optional start offset (a start outside the
// string finds nothing).
bool regex_find(HSQUIRRELVM v, Regex *re, const char **s, const char **begin, const char **end) {
    sq_getstring(v, 2, s);
    SQInteger start = 0;
    if (sq_gettop(v) > 2) sq_getinteger(v, 3, &start);
    size_t len = strlen(*s);
    if (start < 0 || (size_t)start > len) return false;
    return re->search(*s + start, *s + len, begin, end);
}

SQInteger regex_search(HSQUIRRELVM v) {
    REGEX_SELF();
    const char *s, *begin, *end;
    if (!regex_find(v, self, &s, &begin, &end)) return 0;
    push_span(v, begin - s, end - s);
    return 1;
}

SQInteger regex_capture(HSQUIRRELVM v) {
    REGEX_SELF();
    const char *s, *begin, *end;
    if (!regex_find(v, self, &s, &begin, &end)) return 0;
    sq_newarray(v, 0);
    for (int i = 0; i < self->captureCount(); ++i) {
        Regex::Span span = self->capture(i);
        if (span.len > 0)
            push_span(v, span.begin - s, span.begin - s + span.len);
        else
            push_span(v, 0, 0);
        sq_arrayappend(v, -2);
    }
    return 1;
}

SQInteger regex_subexpcount(HSQUIRRELVM v) {
    REGEX_SELF();
    sq_pushinteger(v, self->captureCount());
    return 1;
}

SQInteger regex_typeof(HSQUIRRELVM v) {
    sq_pushstring(v, "regexp", -1);
    return 1;
}

} // namespace

extern "C" {

SQRESULT sqstd_format(HSQUIRRELVM v, SQInteger formatidx, SQInteger *outlen, SQChar **output) {
    std::string out;
    if (SQ_FAILED(format_into(v, formatidx, out))) return SQ_ERROR;
    SQChar *dest = sq_getscratchpad(v, (SQInteger)out.size() + 1);
    memcpy(dest, out.data(), out.size());
    dest[out.size()] = '\0';
    *outlen = (SQInteger)out.size();
    *output = dest;
    return SQ_OK;
}

SQInteger sqstd_register_stringlib(HSQUIRRELVM v) {
    static const LibFunction regexMethods[] = {{"constructor", regex_constructor, 2, ".s"},
                                               {"search", regex_search, -2, "xsn"},
                                               {"match", regex_match, 2, "xs"},
                                               {"capture", regex_capture, -2, "xsn"},
                                               {"subexpcount", regex_subexpcount, 1, "x"},
                                               {"_typeof", regex_typeof, 1, "x"},
                                               {nullptr, nullptr, 0, nullptr}};
    static const LibFunction functions[] = {{"format", str_format, -2, ".s"},
                                            {"strip", str_strip, 2, ".s"},
                                            {"lstrip", str_lstrip, 2, ".s"},
                                            {"rstrip", str_rstrip, 2, ".s"},
                                            {"split", str_split, 3, ".ss"},
                                            {"escape", str_escape, 2, ".s"},
                                            {"startswith", str_startswith, 3, ".ss"},
                                            {"endswith", str_endswith, 3, ".ss"},
                                            {nullptr, nullptr, 0, nullptr}};
    sq_pushstring(v, "regexp", -1);
    sq_newclass(v, SQFalse);
    sq_settypetag(v, -1, (SQUserPointer)kRegexTag);
    sqlib::register_functions(v, regexMethods);
    sq_newslot(v, -3, SQFalse);
    sqlib::register_functions(v, functions);
    return 1;
}

} // extern "C"

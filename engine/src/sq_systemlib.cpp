// The system library: environment, shell commands, clocks, dates and files.
#include "sq_stream.h"
#include "sqstdsystem.h"
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

using sqlib::LibFunction;

SQInteger sys_getenv(HSQUIRRELVM v) {
    const SQChar *name;
    if (SQ_FAILED(sq_getstring(v, 2, &name))) return 0;
    const char *value = getenv(name);
    if (value)
        sq_pushstring(v, value, -1);
    else
        sq_pushnull(v);
    return 1;
}

SQInteger sys_system(HSQUIRRELVM v) {
    const SQChar *cmd;
    if (SQ_FAILED(sq_getstring(v, 2, &cmd))) return sq_throwerror(v, "wrong param");
    sq_pushinteger(v, system(cmd));
    return 1;
}

SQInteger sys_clock(HSQUIRRELVM v) {
    sq_pushfloat(v, (SQFloat)clock() / (SQFloat)CLOCKS_PER_SEC);
    return 1;
}

SQInteger sys_time(HSQUIRRELVM v) {
    sq_pushinteger(v, (SQInteger)time(nullptr));
    return 1;
}

SQInteger sys_remove(HSQUIRRELVM v) {
    const SQChar *path;
    sq_getstring(v, 2, &path);
    if (remove(path) == -1) return sq_throwerror(v, "remove() failed");
    return 0;
}

SQInteger sys_rename(HSQUIRRELVM v) {
    const SQChar *from, *to;
    sq_getstring(v, 2, &from);
    sq_getstring(v, 3, &to);
    if (rename(from, to) == -1) return sq_throwerror(v, "rename() failed");
    return 0;
}

void set_slot(HSQUIRRELVM v, const char *name, SQInteger value) {
    sq_pushstring(v, name, -1);
    sq_pushinteger(v, value);
    sq_rawset(v, -3);
}

// date([time [, 'u' for UTC, anything else local time]])
SQInteger sys_date(HSQUIRRELVM v) {
    time_t t;
    SQInteger format = 'l';
    if (sq_gettop(v) > 1) {
        SQInteger it = 0;
        sq_getinteger(v, 2, &it);
        t = (time_t)it;
        if (sq_gettop(v) > 2) sq_getinteger(v, 3, &format);
    } else {
        time(&t);
    }
    struct tm parts;
    struct tm *date = format == 'u' ? gmtime_r(&t, &parts) : localtime_r(&t, &parts);
    if (!date) return sq_throwerror(v, "crt api failure");
    sq_newtable(v);
    set_slot(v, "sec", date->tm_sec);
    set_slot(v, "min", date->tm_min);
    set_slot(v, "hour", date->tm_hour);
    set_slot(v, "day", date->tm_mday);
    set_slot(v, "month", date->tm_mon);
    set_slot(v, "year", date->tm_year + 1900);
    set_slot(v, "wday", date->tm_wday);
    set_slot(v, "yday", date->tm_yday);
    return 1;
}

} // namespace

extern "C" SQInteger sqstd_register_systemlib(HSQUIRRELVM v) {
    static const LibFunction functions[] = {{"getenv", sys_getenv, 2, ".s"},
                                            {"system", sys_system, 2, ".s"},
                                            {"clock", sys_clock, 0, nullptr},
                                            {"time", sys_time, 1, nullptr},
                                            {"date", sys_date, -1, ".nn"},
                                            {"remove", sys_remove, 2, ".s"},
                                            {"rename", sys_rename, 3, ".ss"},
                                            {nullptr, nullptr, 0, nullptr}};
    sqlib::register_functions(v, functions);
    return 1;
}

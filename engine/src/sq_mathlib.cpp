// The math library. The engine's floats are single precision, so every
// function works in float: sqrt(2) is the float nearest to the square root.
#include "sq_stream.h"
#include "sqstdmath.h"
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

using sqlib::LibFunction;

template <float (*F)(float)> SQInteger unary(HSQUIRRELVM v) {
    SQFloat f = 0;
    sq_getfloat(v, 2, &f);
    sq_pushfloat(v, F(f));
    return 1;
}

template <float (*F)(float, float)> SQInteger binary(HSQUIRRELVM v) {
    SQFloat a = 0, b = 0;
    sq_getfloat(v, 2, &a);
    sq_getfloat(v, 3, &b);
    sq_pushfloat(v, F(a, b));
    return 1;
}

SQInteger math_srand(HSQUIRRELVM v) {
    SQInteger seed = 0;
    if (SQ_FAILED(sq_getinteger(v, 2, &seed))) return sq_throwerror(v, "invalid param");
    srand((unsigned int)seed);
    return 0;
}

SQInteger math_rand(HSQUIRRELVM v) {
    sq_pushinteger(v, rand());
    return 1;
}

// abs works on the low 32 bits of the integer, as it always has; the most
// negative of those stays negative.
SQInteger math_abs(HSQUIRRELVM v) {
    SQInteger n = 0;
    sq_getinteger(v, 2, &n);
    int32_t low = (int32_t)(uint32_t)n;
    sq_pushinteger(v, low < 0 ? (SQInteger)(int32_t)(0u - (uint32_t)low) : low);
    return 1;
}

} // namespace

extern "C" SQRESULT sqstd_register_mathlib(HSQUIRRELVM v) {
    static const LibFunction functions[] = {{"sqrt", unary<std::sqrt>, 2, ".n"},
                                            {"sin", unary<std::sin>, 2, ".n"},
                                            {"cos", unary<std::cos>, 2, ".n"},
                                            {"asin", unary<std::asin>, 2, ".n"},
                                            {"acos", unary<std::acos>, 2, ".n"},
                                            {"log", unary<std::log>, 2, ".n"},
                                            {"log10", unary<std::log10>, 2, ".n"},
                                            {"tan", unary<std::tan>, 2, ".n"},
                                            {"atan", unary<std::atan>, 2, ".n"},
                                            {"atan2", binary<std::atan2>, 3, ".nn"},
                                            {"pow", binary<std::pow>, 3, ".nn"},
                                            {"floor", unary<std::floor>, 2, ".n"},
                                            {"ceil", unary<std::ceil>, 2, ".n"},
                                            {"exp", unary<std::exp>, 2, ".n"},
                                            {"srand", math_srand, 2, ".n"},
                                            {"rand", math_rand, 1, nullptr},
                                            {"fabs", unary<std::fabs>, 2, ".n"},
                                            {"abs", math_abs, 2, ".n"},
                                            {nullptr, nullptr, 0, nullptr}};
    sqlib::register_functions(v, functions);
    sq_pushstring(v, "RAND_MAX", -1);
    sq_pushinteger(v, RAND_MAX);
    sq_newslot(v, -3, SQFalse);
    sq_pushstring(v, "PI", -1);
    sq_pushfloat(v, (SQFloat)3.14159265358979323846);
    sq_newslot(v, -3, SQFalse);
    return SQ_OK;
}

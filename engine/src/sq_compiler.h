// One-pass compiler from Squirrel source to register bytecode.
#pragma once
#include "sq_state.h"

// Compiles src; on success returns the main function prototype (not yet
// wrapped in a closure). On failure returns null and fills err, line, col.
FuncProto *compile_source(SQVM *v, const char *src, size_t len, const char *sourcename, std::string &err,
                          SQInteger &line, SQInteger &col);

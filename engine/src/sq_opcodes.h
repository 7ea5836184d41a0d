// Instruction set of the register VM. Operands: a0 (8 bit, usually the
// destination register), a1 (32 bit), a2 and a3 (8 bit).
#pragma once

enum OpCode : unsigned char {
    OP_LOAD,       // R[a0] = K[a1]
    OP_LOADINT,    // R[a0] = a1
    OP_LOADFLOAT,  // R[a0] = float bits a1
    OP_LOADNULLS,  // R[a0 .. a0+a1-1] = null
    OP_LOADBOOL,   // R[a0] = a1 != 0
    OP_LOADROOT,   // R[a0] = root table of the running closure
    OP_MOVE,       // R[a0] = R[a1]
    OP_GETK,       // R[a0] = R[a2][K[a1]]
    OP_GET,        // R[a0] = R[a2][R[a1]]
    OP_GETENV,     // R[a0] = identifier K[a1] looked up in this, then in the root table
    OP_SETK,       // R[a2][K[a1]] = R[a3]
    OP_SET,        // R[a2][R[a1]] = R[a3]
    OP_SETENV,     // identifier K[a1] = R[a3] (this if present there, else the root table)
    OP_NEWSLOT,    // R[a2][R[a1]] <- R[a3]
    OP_NEWSLOTA,   // class member: R[a2][R[a1]] <- R[a3]; a0 bit0 attributes in R[a1-1], bit1 static
    OP_DELETE,     // R[a0] = delete R[a2][R[a1]]
    OP_PREPCALL,   // tmp = R[a2][R[a1]]; R[a0+1] = R[a2]; R[a0] = tmp
    OP_PREPCALLK,  // tmp = R[a2][K[a1]]; R[a0+1] = R[a2]; R[a0] = tmp
    OP_PREPCALLENV,// R[a0] = identifier K[a1]; R[a0+1] = this
    OP_PREPCALLBASE,// R[a0] = base class member K or R; R[a0+1] = this  (a2: 1 = key in R[a1], 0 = K[a1])
    OP_CALL,       // R[a0] = R[a1](R[a1+1] .. R[a1+a3]) ; a3 counts `this`
    OP_TAILCALL,   // return R[a1](...)
    OP_GETOUTER,   // R[a0] = outer[a1]
    OP_SETOUTER,   // outer[a1] = R[a2]
    OP_CLOSURE,    // R[a0] = closure of function a1; default values from R[a2]..
    OP_ADD, OP_SUB, OP_MUL, OP_DIV, OP_MOD, // R[a0] = R[a2] op R[a1]
    OP_ADDK,       // R[a0] = R[a2] + a1 (integer immediate)
    OP_BITW,       // R[a0] = R[a2] bitop(a3) R[a1]
    OP_CMP,        // R[a0] = R[a2] cmp(a3) R[a1]
    OP_EQ,         // R[a0] = R[a2] == R[a1]
    OP_NE,         // R[a0] = R[a2] != R[a1]
    OP_JCMP,       // if !(R[a2] cmp(a3) R[a0]) pc += a1
    OP_JMP,        // pc += a1
    OP_JZ,         // if !R[a0] pc += a1
    OP_JNZ,        // if R[a0] pc += a1
    OP_AND,        // if !R[a2] { R[a0] = R[a2]; pc += a1 }
    OP_OR,         // if R[a2] { R[a0] = R[a2]; pc += a1 }
    OP_NOT,        // R[a0] = !R[a1]
    OP_NEG,        // R[a0] = -R[a1]
    OP_BWNOT,      // R[a0] = ~R[a1]
    OP_INCL,       // local increment: R[a1] += a3 (signed); R[a0] = old (a2 = 1) or new (a2 = 0); a0 == 255: no result
    OP_RETURN,     // return R[a1] (a0 == 255: no value)
    OP_NEWTABLE,   // R[a0] = {} (capacity hint a1)
    OP_NEWARRAY,   // R[a0] = [] (capacity hint a1)
    OP_APPEND,     // R[a0].append(R[a1])
    OP_PREPFOREACH,// R[a0] = null (iterator state)
    OP_FOREACH,    // iterate R[a0]; key R[a2], value R[a2+1], state R[a2+2]; when done pc += a1
    OP_TYPEOF,     // R[a0] = typeof R[a1]
    OP_INSTANCEOF, // R[a0] = R[a2] instanceof R[a1]
    OP_IN,         // R[a0] = R[a2] in R[a1]
    OP_CLONE,      // R[a0] = clone R[a1]
    OP_YIELD,      // yield R[a1] (a2 = 0: null); the value sent by resume lands in R[a0]
    OP_RESUME,     // R[a0] = resume R[a1]
    OP_PUSHTRAP,   // try: catch handler at pc + a1, caught value into R[a0]
    OP_POPTRAP,    // drop a0 try handlers
    OP_THROW,      // throw R[a0]
    OP_CLASS,      // R[a0] = class (base R[a1] if a1 >= 0, attributes R[a2] if a2 != 255)
    OP_GETBASE,    // R[a0] = base class of the running method's class
    OP_CLOSE,      // close captured variables from R[a0] up
    OP_CMPNULLJ,   // if R[a0] != null pc += a1 (default arguments)
    OP_COUNT
};

enum BitOp { BW_AND, BW_OR, BW_XOR, BW_SHL, BW_SHR, BW_USHR };
enum CmpOp { CMP_G, CMP_GE, CMP_L, CMP_LE, CMP_3W };

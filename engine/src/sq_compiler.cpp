/*
 * Turns script source straight into bytecode in one pass, with no syntax tree: the parsing methods
 * of Compiler pull tokens from the lexer and append instructions to the prototype of the function
 * being compiled. An expression is first described by an Exp that says where its value lives, and
 * toAnyReg, toTemp or toReg emit the load once its use is known. Registers work as a stack, with
 * locals at the bottom and temporaries above them, and stacktop marks the next free one. A nested
 * function gets its own FuncState, linked to its parent so that captured variables can be resolved
 * outward. Forward jumps are emitted with an empty offset and patched when the target is reached.
 * compile_source drives the pass, turns compile errors into results and settles the prototype
 * references.
 */
#include "sq_compiler.h"
#include "sq_lexer.h"
#include "sq_opcodes.h"
#include <cstring>
#include <memory>

namespace {

// Register numbers travel in byte-wide instruction operands, so this limit has to stay below 256,
// and classExpr also uses 255 to mean that there is no attribute register. pushReg raises an error
// once stacktop passes 250, which makes 249 the highest register it hands out.
constexpr int kMaxRegs = 250;
// One depth counter is shared by statements, expressions, unary operators and function bodies,
// which all call enterNest. The parser is recursive, so this limit also bounds how much native
// stack nested source can consume.
constexpr int kMaxNesting = 180;

// A named register of the function being compiled. Entries in FuncState::locals stay in register
// order, because localTop takes the last entry as the highest local and treats everything above it
// as temporary.
struct LocalVar {
    String *name;
    int pos;
    uint32_t startpc;
    bool listed = true; // recorded for call stacks and getstackinfos
};

// An open loop or switch. Jumps made by break and continue are collected here as instruction
// indexes, because their targets are not known until endLoop patches them.
struct LoopScope {
    std::vector<size_t> breaks;
    std::vector<size_t> continues;
    int traps;       // try depth when the loop began
    int stacktop;    // register top at loop entry (for closing captured locals)
    bool isSwitch;
};

// Compile state of one function, with parent leading to the enclosing one. stacktop is the next
// free register and maxstack the highest value it has reached, from which finishFunc sizes the
// frame. traps counts the try bodies open at the current point, so that code leaving them early
// knows how many to pop.
struct FuncState {
    FuncState *parent = nullptr;
    FuncProto *proto = nullptr;
    std::vector<LocalVar> locals;
    int stacktop = 0;
    int maxstack = 0;
    std::vector<LoopScope> loops;
    int traps = 0;
    // Position of the latest jump target. While it is not below pc(), a jump may land right after
    // the last instruction, so that instruction must not be rewritten: the path that jumps in has
    // not run it.
    size_t labelPc = 0;
    int lastLine = -1;
    bool hasCaptured = false; // some local of the current function is captured
    // Registers of locals captured by inner functions, filled by findOuter. A register can appear
    // more than once when several functions capture it. scopeEnd removes the entries it has
    // emitted OP_CLOSE for.
    std::vector<int> capturedSlots;
};

// Where the value of an expression can be found. E_FIELD, E_FIELDK, E_ENV and E_OUTER are pending
// reads: nothing has been emitted to fetch the value yet, so the caller can still turn the same
// operand into a store, a call or a delete.
enum ExpKind { E_REG, E_LOCAL, E_FIELD, E_FIELDK, E_ENV, E_OUTER, E_BASE };

// Operand description passed between the parsing methods. Copying one emits no code, which incDec
// and assignTo use to read a slot through the copy while the original still names the place to
// store to.
struct Exp {
    ExpKind k = E_REG;
    int reg = 0;  // value register (E_REG/E_LOCAL), object register (fields)
    int key = 0;  // key register (E_FIELD) or literal index (E_FIELDK/E_ENV)
    int idx = 0;  // outer index
    bool objTemp = false; // the object register is a temporary
    bool isBase = false;  // value is the base class (calls keep `this`)
};

// Parser and code generator in one. There is one token of lookahead: lex_.tok is the token not yet
// consumed, and the text or number that comes with it must be used before next() replaces it.
// Emitted code goes to fs_, the innermost open function.
class Compiler {
public:
    Compiler(SQVM *v, const char *src, size_t len, const char *name) : v_(v), lex_(src, len), name_(name) {}
    FuncProto *run();
    SQVM *v_;
    Lexer lex_;
    std::string name_;
    FuncState *fs_ = nullptr;
    int nesting_ = 0;
    // nesting level of the body of a do-while or a try: a simple statement
    // there cannot end with ';' (the 'while' or 'catch' must follow it)
    int bareBodyNesting_ = -1;
    const char *bareBodyError_ = nullptr;
    // Compiles the body statement of do-while or try under that rule.
    void bareBody(const char *expected) {
        int outerNesting = bareBodyNesting_;
        const char *outerError = bareBodyError_;
        // statement() enters one nesting level itself, so a simple body runs at nesting_ + 1. With
        // nesting_ at 3 the rule applies at level 4, while statements inside a braced body run at
        // 5 and may end with ';'. The outer pair is saved because these bodies can contain one
        // another.
        bareBodyNesting_ = nesting_ + 1;
        bareBodyError_ = expected;
        statement();
        bareBodyNesting_ = outerNesting;
        bareBodyError_ = outerError;
    }
    // States stay here after their function is finished, since compile_source releases one
    // prototype reference for each of them at the end. Holding them by pointer keeps their
    // addresses fixed while the vector grows, which fs_ and the parent links need.
    std::vector<std::unique_ptr<FuncState>> states_;

    [[noreturn]] void error(const std::string &m) { lex_.error(m); }
    void next() { lex_.lex(); }
    int tok() const { return lex_.tok; }
    void expect(int t) {
        if (lex_.tok != t) {
            if (t == TK_IDENTIFIER) error("expected 'IDENTIFIER'");
            const char *tt = Lexer::tokenText(t);
            if (tt) error(std::string("expected '") + tt + "'");
            error(std::string("expected '") + (char)t + "'");
        }
        next();
    }
    // The name is kept in the literal pool of the function that is current at this moment. For
    // parameter names that is the enclosing function, because compileFunction reads them before it
    // calls pushFunc.
    String *expectIdent() {
        if (lex_.tok != TK_IDENTIFIER) error("expected 'IDENTIFIER'");
        String *s = str_new(v_->shared, lex_.str.data(), (SQInteger)lex_.str.size());
        keep(s);
        next();
        return s;
    }
    void keep(String *s) {
        // strings referenced only from the compiler stay alive through the literal pool
        addLiteral(Value(s, OT_STRING));
    }

    // ---- code emission
    size_t pc() const { return fs_->proto->code.size(); }
    // Appends one instruction and returns its index, which callers hold on to when a jump offset
    // or a member count has to be filled in later. a1 is the wide operand; the others are cut to 8
    // bits, so literal indexes and jump offsets belong in a1.
    size_t emit(int op, int a0 = 0, int a1 = 0, int a2 = 0, int a3 = 0) {
        FuncProto *p = fs_->proto;
        Instr i;
        i.op = (uint8_t)op;
        i.a0 = (uint8_t)a0;
        i.a1 = a1;
        i.a2 = (uint8_t)a2;
        i.a3 = (uint8_t)a3;
        p->code.push_back(i);
        return p->code.size() - 1;
    }
    // Line information is kept per statement: an instruction reports the line
    // on which the statement that produced it starts (for a function, the
    // body starts on the line of its '{' and its end is the line of its '}').
    void markLine(int line) {
        if (line == fs_->lastLine) return;
        fs_->proto->lines.push_back({(uint32_t)pc(), line});
        fs_->lastLine = line;
    }
    // Called once the closing token has been consumed, so the lexer already stands on the token
    // after it. If a line break came before that token, the function ended on prevline, otherwise
    // on the current line.
    int endLine() const { return (int)(lex_.newlineBefore ? lex_.prevline : lex_.line); }
    // Jump offsets count from the instruction after the jump. A jump at 10 to target 15 stores 4,
    // and one at 20 back to 12 stores -9. Being relative, they survive when forStatement moves a
    // block of code.
    void patchTo(size_t at, size_t target) { fs_->proto->code[at].a1 = (int32_t)((int64_t)target - (int64_t)at - 1); }
    void patchHere(size_t at) {
        patchTo(at, pc());
        fs_->labelPc = pc();
    }
    void markLabel() { fs_->labelPc = pc(); }
    // `return f(x)` in a function: when the returned value is the result of a
    // call that is the last instruction of the return expression (no jump
    // lands after it, no try block is open), the call replaces the frame.
    void markTailCall(size_t exprStart, int r) {
        // The parent test leaves out the main function. The exprStart test matters for `return x`
        // with a local x: the expression emits nothing, so the last instruction belongs to earlier
        // code. The label test rejects `c ? f() : g()`, where the first branch arrives here
        // without running the last call.
        if (!fs_->parent || pc() == 0 || pc() - 1 < exprStart || fs_->labelPc >= pc()) return;
        Instr &i = fs_->proto->code.back();
        if (i.op == OP_CALL && i.a0 == r && isTemp(r)) i.op = OP_TAILCALL;
    }
    // Returns the index of an equal entry if there is one, so a name used many times takes one
    // slot. Equality is the type plus the i member, without looking at string text. The search is
    // linear over the pool of the current function.
    int addLiteral(const Value &v) {
        auto &lits = fs_->proto->literals;
        for (size_t k = 0; k < lits.size(); ++k)
            if (lits[k].type == v.type && lits[k].i == v.i) return (int)k;
        lits.push_back(v);
        return (int)lits.size() - 1;
    }
    int strLiteral(const std::string &s) { return addLiteral(str_value(v_->shared, s.data(), (SQInteger)s.size())); }

    // ---- registers
    int pushReg() {
        // Registers are claimed in stack order. maxstack has to follow each rise, because the
        // frame size is taken from it after stacktop has come down again.
        int r = fs_->stacktop++;
        if (fs_->stacktop > kMaxRegs) error("internal compiler error: too many locals");
        if (fs_->stacktop > fs_->maxstack) fs_->maxstack = fs_->stacktop;
        return r;
    }
    void popReg() { --fs_->stacktop; }
    // Gives up everything from top upward and claims register top. The old values stay in place
    // until an instruction overwrites them, so callers may emit one that reads those registers and
    // writes this one: operands in 5 and 6 can produce a result in 5.
    int pushRegAt(int top) {
        fs_->stacktop = top;
        return pushReg();
    }
    void freeExp(const Exp &e) {
        // releases temporaries of e, highest first
        switch (e.k) {
        case E_REG:
            // A register below localTop belongs to a local or lies under one. Lowering stacktop to
            // it would let the next temporary overwrite a live variable.
            if (e.reg >= (int)nlocals()) fs_->stacktop = e.reg;
            break;
        case E_FIELD:
            // The object was pushed before its key, so its register is the lower one and the
            // second assignment frees both. With a local object, just the key is given back.
            if (e.key >= (int)nlocals()) fs_->stacktop = e.key;
            if (e.objTemp) fs_->stacktop = e.reg;
            break;
        case E_FIELDK:
        case E_BASE:
            if (e.objTemp) fs_->stacktop = e.reg;
            break;
        default: break;
        }
    }
    // One past the register of the newest local, or 0 when there are none. The container register
    // of a foreach has no name, but it lies below the loop's locals and therefore counts as
    // non-temporary while the loop is open.
    int localTop() const { return fs_->locals.empty() ? 0 : fs_->locals.back().pos + 1; }
    size_t nlocals() const { return (size_t)localTop(); }
    bool isTemp(int reg) const { return reg >= localTop(); }

    int declareLocal(String *name) {
        int r = pushReg();
        fs_->locals.push_back({name, r, (uint32_t)pc()});
        return r;
    }
    void declareLocalAt(String *name, int reg) { fs_->locals.push_back({name, reg, (uint32_t)pc()}); }
    // Drops locals, newest first, until keep of them remain, and writes a debug record for each
    // listed one. The current pc becomes the end of its range, so this has to run after the last
    // instruction of the scope has been emitted.
    void closeLocals(size_t keep) {
        while (fs_->locals.size() > keep) {
            LocalVar &lv = fs_->locals.back();
            if (!lv.listed) {
                fs_->locals.pop_back();
                continue;
            }
            LocalVarInfo info;
            info.name = Value(lv.name, OT_STRING);
            info.startpc = lv.startpc;
            info.endpc = (uint32_t)pc();
            info.pos = (uint32_t)lv.pos;
            fs_->proto->locals.push_back(info);
            fs_->locals.pop_back();
        }
    }
    // Searches from the newest local backwards, so an inner declaration hides an outer one of the
    // same name. Names are compared by pointer, which depends on str_new giving the same String
    // for equal text.
    int findLocal(FuncState *fs, String *name) {
        for (int k = (int)fs->locals.size() - 1; k >= 0; --k)
            if (fs->locals[k].name == name) return fs->locals[k].pos;
        return -1;
    }
    // Resolves a name through the enclosing functions and records each step. If a holds local x, b
    // is inside a and c inside b, then a use in c gives b an OUTER_LOCAL entry with x's register,
    // and c an OUTER_OUTER entry with the index in b's list. Returns -1 when no enclosing function
    // has the name.
    int findOuter(FuncState *fs, String *name) {
        auto &outs = fs->proto->outers;
        for (size_t k = 0; k < outs.size(); ++k)
            if (outs[k].name.s == name) return (int)k;
        if (!fs->parent) return -1;
        int l = findLocal(fs->parent, name);
        if (l >= 0) {
            // The parent must know that this register is captured, so that scopeEnd and
            // breakContinue emit OP_CLOSE before the register is reused.
            fs->parent->capturedSlots.push_back(l);
            OuterInfo oi;
            oi.name = Value(name, OT_STRING);
            oi.kind = OUTER_LOCAL;
            oi.src = l;
            outs.push_back(oi);
            return (int)outs.size() - 1;
        }
        int o = findOuter(fs->parent, name);
        if (o < 0) return -1;
        OuterInfo oi;
        oi.name = Value(name, OT_STRING);
        oi.kind = OUTER_OUTER;
        oi.src = o;
        outs.push_back(oi);
        return (int)outs.size() - 1;
    }

    // ---- expressions
    // Puts e's value into some register (a local may be used as is).
    int toAnyReg(Exp &e) {
        switch (e.k) {
        case E_REG:
        case E_LOCAL: return e.reg;
        default: return toTemp(e);
        }
    }
    // Puts e's value into a fresh temporary at the top of the stack.
    int toTemp(Exp &e) {
        int r;
        switch (e.k) {
        case E_REG:
            // The register can be kept when it is the topmost one. Otherwise the value is copied
            // up, because callers expect the result at the top of the stack.
            if (isTemp(e.reg) && e.reg == fs_->stacktop - 1) return e.reg;
            r = pushReg();
            emit(OP_MOVE, r, e.reg);
            break;
        case E_LOCAL:
            r = pushReg();
            emit(OP_MOVE, r, e.reg);
            break;
        case E_FIELD:
            // Freeing first lets the result reuse the operands' registers. With the object in
            // temporary 5 and the key in 6, stacktop falls to 5 and the read becomes OP_GET 5, 6,
            // 5.
            freeExp(e);
            r = pushReg();
            emit(OP_GET, r, e.key, e.reg);
            break;
        case E_FIELDK:
            freeExp(e);
            r = pushReg();
            emit(OP_GETK, r, e.key, e.reg);
            break;
        case E_ENV:
            r = pushReg();
            emit(OP_GETENV, r, e.key);
            break;
        case E_OUTER:
            r = pushReg();
            emit(OP_GETOUTER, r, e.idx);
            break;
        case E_BASE:
            r = e.reg;
            break;
        default: r = 0;
        }
        e.k = E_REG;
        e.reg = r;
        e.objTemp = false;
        return r;
    }
    // Moves e into register target (already allocated).
    void toReg(Exp &e, int target) {
        switch (e.k) {
        case E_REG:
        case E_LOCAL:
            if (e.reg != target) {
                if (!retarget(e.reg, target)) emit(OP_MOVE, target, e.reg);
            }
            break;
        case E_FIELD: emit(OP_GET, target, e.key, e.reg); break;
        case E_FIELDK: emit(OP_GETK, target, e.key, e.reg); break;
        case E_ENV: emit(OP_GETENV, target, e.key); break;
        case E_OUTER: emit(OP_GETOUTER, target, e.idx); break;
        case E_BASE: emit(OP_MOVE, target, e.reg); break;
        }
    }
    // Rewrites the last instruction to write its result straight into target.
    bool retarget(int from, int target) {
        if (!isTemp(from) || fs_->labelPc >= pc() || pc() == 0) return false;
        Instr &i = fs_->proto->code.back();
        if (i.a0 != from) return false;
        switch (i.op) {
        // In the operations listed here a0 is the register that receives the result. Others use a0
        // differently: `[1]` ends in OP_APPEND, whose a0 is the array being extended, so that
        // value is moved instead. An operation may be added here if it writes a0 and does not need
        // its old content.
        case OP_LOAD: case OP_LOADINT: case OP_LOADFLOAT: case OP_LOADBOOL: case OP_LOADROOT: case OP_MOVE:
        case OP_GETK: case OP_GET: case OP_GETENV: case OP_GETOUTER: case OP_ADD: case OP_SUB: case OP_MUL:
        case OP_DIV: case OP_MOD: case OP_ADDK: case OP_BITW: case OP_CMP: case OP_EQ: case OP_NE: case OP_NOT:
        case OP_NEG: case OP_BWNOT: case OP_TYPEOF: case OP_CLOSURE: case OP_CALL: case OP_NEWTABLE:
        case OP_NEWARRAY: case OP_INSTANCEOF: case OP_IN: case OP_CLONE:
            if (i.op == OP_LOADNULLS && i.a1 != 1) return false;
            i.a0 = (uint8_t)target;
            return true;
        default: return false;
        }
    }

    // Leaves the last expression in e. Each earlier one is finished by sideEffects and its
    // registers are dropped, so a long comma list needs no more registers than its largest member.
    // With discard set the last one is completed in the same way.
    void commaExpr(Exp &e, bool discard = false) {
        int top = fs_->stacktop;
        expression(e, discard);
        while (tok() == ',') {
            next();
            sideEffects(e);
            fs_->stacktop = top;
            expression(e, discard);
        }
        if (discard) sideEffects(e);
    }
    // a discarded field read still runs (it may raise an error or call _get)
    void sideEffects(Exp &e) {
        if (e.k == E_FIELD || e.k == E_FIELDK || e.k == E_ENV) toTemp(e);
    }
    void expression(Exp &e, bool discard = false);
    void assignTo(Exp &target, int op, int top0, bool discard);
    // Leaves the value of an assignment where an enclosing expression can use it. When discarded,
    // e names a register that is not reserved, so nothing may read it. A local is passed on under
    // its own register, while a temporary is moved down to top0 so the object and key registers
    // below it are freed.
    void e_assignResult(Exp &e, int valReg, int top0, bool discard) {
        if (discard) {
            fs_->stacktop = top0;
            e.k = E_REG;
            e.reg = top0;
            return;
        }
        if (!isTemp(valReg)) {
            fs_->stacktop = top0;
            e.k = E_LOCAL;
            e.reg = valReg;
            return;
        }
        int r = pushRegAt(top0);
        if (r != valReg) emit(OP_MOVE, r, valReg);
        e.k = E_REG;
        e.reg = r;
    }
    void incDec(Exp &e, int delta, bool postfix, int top0) {
        switch (e.k) {
        case E_LOCAL: {
            // Register 0 holds `this` in each function, since it is the first local declared, and
            // it cannot be modified.
            if (e.reg == 0) error("can't '++' or '--' an expression");
            int dst = pushRegAt(top0);
            // The step is passed as a signed byte, so -1 travels as 255. The flag in a2 tells the
            // instruction whether to yield the old value or the new one.
            emit(OP_INCL, dst, e.reg, postfix ? 1 : 0, (uint8_t)(int8_t)delta);
            e.k = E_REG;
            e.reg = dst;
            return;
        }
        case E_OUTER:
        case E_ENV:
        case E_FIELDK:
        case E_FIELD: {
            int vr = pushReg();
            // The slot is read through a copy with toReg, not toTemp: toTemp would free the object
            // and key registers and could put the value over them, and the store below still needs
            // both.
            Exp cur = e;
            toReg(cur, vr);
            int res = -1;
            if (postfix) {
                // A postfix result is the value before the step, so it is copied before OP_ADDK
                // changes vr in place.
                res = pushReg();
                emit(OP_MOVE, res, vr);
            }
            emit(OP_ADDK, vr, delta, vr);
            switch (e.k) {
            case E_OUTER: emit(OP_SETOUTER, 0, e.idx, vr); break;
            case E_ENV: emit(OP_SETENV, 0, e.key, 0, vr); break;
            case E_FIELDK: emit(OP_SETK, 0, e.key, e.reg, vr); break;
            default: emit(OP_SET, 0, e.key, e.reg, vr); break;
            }
            int src = postfix ? res : vr;
            int dst = pushRegAt(top0);
            if (dst != src) emit(OP_MOVE, dst, src);
            e.k = E_REG;
            e.reg = dst;
            return;
        }
        default: error("can't '++' or '--' an expression");
        }
    }
    // Picks the most compact load. Integers that fit in 32 bits and floats are stored inside the
    // instruction, with a float's four bytes copied unchanged. A larger integer such as
    // 3000000000, a string or an enum table goes through the literal pool.
    void loadConst(int r, const Value &v) {
        if (v.type == OT_INTEGER && v.i >= INT32_MIN && v.i <= INT32_MAX) {
            emit(OP_LOADINT, r, (int32_t)v.i);
        } else if (v.type == OT_FLOAT) {
            int32_t bits;
            memcpy(&bits, &v.f, 4);
            emit(OP_LOADFLOAT, r, bits);
        } else if (v.type == OT_BOOL) {
            emit(OP_LOADBOOL, r, v.i ? 1 : 0);
        } else {
            emit(OP_LOAD, r, addLiteral(v));
        }
    }
    void condExpr(Exp &e);
    void binExpr(Exp &e, int level);
    void unaryExpr(Exp &e);
    void prefixedExpr(Exp &e);
    void primaryExpr(Exp &e);
    void factorIdentifier(Exp &e, String *name);
    void callArgs(Exp &e, int closureReg, int firstArg);
    // Compiles the members up to `close`; returns how many there were.
    int tableBody(int treg, int close, bool isClass);
    void functionExpr(Exp &e, bool lambda, String *name);
    int compileFunction(String *name, bool lambda, int &ndefaults, int &firstDefault);
    void classExpr(Exp &e);
    Value constValue();

    // ---- statements
    void statement(bool closeCheck = true);
    void statements();
    void block();
    void endStatement();
    void localStatement();
    void localStatementNoEnd();
    void ifStatement();
    void whileStatement();
    void doWhileStatement();
    void forStatement();
    void foreachStatement();
    void switchStatement();
    void returnStatement(bool isYield);
    void breakContinue(bool isBreak);
    void functionStatement();
    void classStatement();
    void className();
    // a local of this function or of an enclosing one
    bool isVariable(String *name) {
        for (FuncState *fs = fs_; fs; fs = fs->parent) {
            if (findLocal(fs, name) >= 0) return true;
            for (auto &o : fs->proto->outers)
                if (o.name.s == name) return true;
        }
        return false;
    }
    void tryStatement();
    void enumStatement();
    void constStatement();
    void declareConst(String *name, const Value &val);
    void scopeEnd(size_t nloc, int top);
    // Takes a snapshot of the open try count and the register top. It has to be called after the
    // loop's temporaries are released and its hidden locals declared, so that a break closes
    // registers of the body and pops traps opened in the body.
    void beginLoop(bool isSwitch = false) {
        LoopScope ls;
        ls.traps = fs_->traps;
        ls.stacktop = fs_->stacktop;
        ls.isSwitch = isSwitch;
        fs_->loops.push_back(ls);
    }
    // Patches the collected jumps. The current pc is then marked as a label, because breaks land
    // here and the instruction before it must not be rewritten by later code.
    void endLoop(size_t continueTarget, size_t breakTarget) {
        LoopScope ls = fs_->loops.back();
        fs_->loops.pop_back();
        for (size_t b : ls.breaks) patchTo(b, breakTarget);
        for (size_t c : ls.continues) patchTo(c, continueTarget);
        fs_->labelPc = pc();
    }
    void enterNest() {
        if (++nesting_ > kMaxNesting) error("script nested too deeply");
    }
    void leaveNest() { --nesting_; }
    // Makes a new function current. The addref is the reference owned by the state, matched by the
    // release in compile_source on both success and failure.
    FuncState *pushFunc(String *name) {
        states_.emplace_back(new FuncState());
        FuncState *fs = states_.back().get();
        fs->parent = fs_;
        fs->proto = proto_new(v_->shared);
        fs->proto->addref();
        fs->proto->source = str_value(v_->shared, name_.c_str());
        fs->proto->name = name ? Value(name, OT_STRING) : Value();
        fs_ = fs;
        return fs;
    }
    // closeLocals has to run while fs_ still points at this function, as it writes to its
    // prototype. The state itself stays in states_.
    void finishFunc() {
        closeLocals(0);
        fs_->proto->stacksize = fs_->maxstack + 2;
        fs_ = fs_->parent;
    }
};

Value Compiler::constValue() {
    // a literal accepted in const / enum declarations
    Value v;
    bool neg = false;
    if (tok() == '-') {
        neg = true;
        next();
    }
    switch (tok()) {
    case TK_INTEGER: v = Value::integer(neg ? -lex_.ival : lex_.ival); break;
    case TK_FLOAT: v = Value::flt(neg ? -lex_.fval : lex_.fval); break;
    case TK_STRING_LITERAL:
        if (neg) error("scalar expected : integer,float or string");
        v = str_value(v_->shared, lex_.str.data(), (SQInteger)lex_.str.size());
        break;
    case TK_TRUE: v = Value::boolean(true); break;
    case TK_FALSE: v = Value::boolean(false); break;
    default: error("scalar expected : integer,float or string");
    }
    next();
    return v;
}

// Compiles the whole source as a function named "main". It takes `this` in register 0 and the
// variable arguments in register 1, in the same order compileFunction uses, and ends with a return
// that carries no value. The caller receives the pointer while the state still owns the reference.
FuncProto *Compiler::run() {
    next();
    pushFunc(nullptr);
    fs_->proto->name = str_value(v_->shared, "main");
    declareLocal(v_->shared->strThis.s);
    declareLocal(v_->shared->strVargv.s);
    fs_->proto->nparams = 1;
    fs_->proto->varparams = true;
    while (tok() != TK_EOF) {
        statement();
        if (lex_.prevline == 0) break;
    }
    markLine((int)lex_.line);
    emit(OP_RETURN, 255, 0);
    FuncProto *p = fs_->proto;
    finishFunc();
    return p;
}

// Stops before '}', `case` or `default` without consuming it, so the same loop serves blocks,
// function bodies and switch sections. The caller decides which of these tokens is acceptable.
void Compiler::statements() {
    while (tok() != '}' && tok() != TK_DEFAULT && tok() != TK_CASE) {
        if (tok() == TK_EOF) error("expression expected");
        statement();
    }
}

// A statement ends at ';', or without one before '}', at the end of the source, or where the next
// token starts on a new line. Of these, ';' is the one consumed here.
void Compiler::endStatement() {
    if (tok() == ';' && nesting_ == bareBodyNesting_) error(bareBodyError_);
    if (tok() == ';') {
        next();
        return;
    }
    if (tok() == '}' || tok() == TK_EOF || lex_.newlineBefore) return;
    error("end of statement expected (; or lf)");
}

// Ends a scope whose registers start at top. OP_CLOSE is emitted when an inner function captured
// one of them, because these registers are about to be reused. It comes before closeLocals so that
// the debug ranges include it, and entries below top stay for the outer scopes.
void Compiler::scopeEnd(size_t nloc, int top) {
    bool captured = false;
    for (int s : fs_->capturedSlots)
        if (s >= top) captured = true;
    if (captured) {
        emit(OP_CLOSE, top);
        std::vector<int> keepSlots;
        for (int s : fs_->capturedSlots)
            if (s < top) keepSlots.push_back(s);
        fs_->capturedSlots.swap(keepSlots);
    }
    closeLocals(nloc);
    fs_->stacktop = top;
}

void Compiler::block() {
    expect('{');
    size_t nloc = fs_->locals.size();
    int top = fs_->stacktop;
    statements();
    expect('}');
    scopeEnd(nloc, top);
}

void Compiler::statement(bool) {
    markLine((int)lex_.line);
    enterNest();
    int top = fs_->stacktop;
    switch (tok()) {
    case ';': next(); break;
    case TK_IF: ifStatement(); break;
    case TK_WHILE: whileStatement(); break;
    case TK_DO: doWhileStatement(); break;
    case TK_FOR: forStatement(); break;
    case TK_FOREACH: foreachStatement(); break;
    case TK_SWITCH: switchStatement(); break;
    case TK_LOCAL: localStatement(); break;
    case TK_RETURN: returnStatement(false); break;
    case TK_YIELD: returnStatement(true); break;
    case TK_BREAK: breakContinue(true); break;
    case TK_CONTINUE: breakContinue(false); break;
    case TK_FUNCTION: functionStatement(); break;
    case TK_CLASS: classStatement(); break;
    case TK_ENUM: enumStatement(); break;
    case '{': block(); break;
    case TK_TRY: tryStatement(); break;
    case TK_THROW: {
        next();
        Exp e;
        commaExpr(e);
        int r = toAnyReg(e);
        emit(OP_THROW, r);
        endStatement();
        break;
    }
    case TK_CONST: constStatement(); break;
    default: {
        Exp e;
        commaExpr(e, true);
        endStatement();
        break;
    }
    }
    // Temporaries of the statement are dropped, but a local it declared has to survive. If
    // stacktop was 4 on entry and `local x` took register 4, localTop gives 5. The entry value
    // wins when unnamed registers lie above the last local, such as the value of an enclosing
    // switch.
    fs_->stacktop = top > localTop() ? top : localTop();
    leaveNest();
}

void Compiler::localStatement() {
    localStatementNoEnd();
    endStatement();
}

void Compiler::localStatementNoEnd() {
    next();
    if (tok() == TK_FUNCTION) {
        next();
        String *name = expectIdent();
        // the local exists only after its function: inside the body the
        // name is looked up like any global (so recursion needs `this` or the root)
        int nd, fd;
        // Default values are evaluated into registers from fd upward, and compileFunction resets
        // stacktop to fd before returning. The new local therefore takes register fd itself, and
        // OP_CLOSURE must follow at once, before anything overwrites the defaults.
        int idx = compileFunction(name, false, nd, fd);
        int r = declareLocal(name);
        emit(OP_CLOSURE, r, idx, fd);
        fs_->stacktop = r + 1;
        return;
    }
    for (;;) {
        String *name = expectIdent();
        int top = fs_->stacktop;
        if (tok() == '=') {
            next();
            Exp e;
            expression(e);
            // The name is declared after its initializer, so `local x = x` reads an outer x, while
            // in `local a = 1, b = a` the second part already sees a. The value is brought down to
            // top to keep locals in consecutive registers.
            int r = pushRegAt(top);
            toReg(e, r);
            fs_->stacktop = r + 1;
            declareLocalAt(name, r);
        } else {
            int r = pushReg();
            emit(OP_LOADNULLS, r, 1);
            declareLocalAt(name, r);
        }
        if (tok() != ',') break;
        next();
    }
}

// The condition's register is released right after the jump has read it, so the branches can reuse
// it. Each branch is closed by its own scopeEnd, which also ends a local declared directly as an
// unbraced body.
void Compiler::ifStatement() {
    next();
    expect('(');
    Exp c;
    commaExpr(c);
    int r = toAnyReg(c);
    expect(')');
    size_t jz = emit(OP_JZ, r);
    freeExp(c);
    int top = fs_->stacktop;
    {
        size_t nloc = fs_->locals.size();
        statement();
        scopeEnd(nloc, top);
    }
    if (tok() == TK_ELSE) {
        next();
        size_t jmp = emit(OP_JMP);
        patchHere(jz);
        size_t nloc = fs_->locals.size();
        statement();
        scopeEnd(nloc, top);
        patchHere(jmp);
    } else {
        patchHere(jz);
    }
}

void Compiler::whileStatement() {
    next();
    size_t start = pc();
    markLabel();
    expect('(');
    Exp c;
    commaExpr(c);
    int r = toAnyReg(c);
    expect(')');
    size_t jz = emit(OP_JZ, r);
    freeExp(c);
    beginLoop();
    size_t nloc = fs_->locals.size();
    int top = fs_->stacktop;
    statement();
    // The scope closes before the jump back, so captured registers of the body are closed on every
    // normal pass. A `continue` jumps over this point and emits its own OP_CLOSE in breakContinue.
    scopeEnd(nloc, top);
    size_t j = emit(OP_JMP);
    patchTo(j, start);
    patchHere(jz);
    endLoop(start, pc());
}

void Compiler::doWhileStatement() {
    next();
    size_t start = pc();
    markLabel();
    beginLoop();
    size_t nloc = fs_->locals.size();
    int top = fs_->stacktop;
    bareBody("expected 'while'");
    scopeEnd(nloc, top);
    if (tok() != TK_WHILE) error("expected 'while'");
    // `continue` goes to the condition, not to the start of the body. The body's scope has already
    // ended here, so its locals are not visible in the condition.
    size_t cont = pc();
    markLabel();
    next();
    expect('(');
    Exp c;
    commaExpr(c);
    int r = toAnyReg(c);
    expect(')');
    size_t j = emit(OP_JNZ, r);
    patchTo(j, start);
    freeExp(c);
    endLoop(cont, pc());
}

// Emitted order is initializer, condition, body, increment, jump back. The source gives the
// increment before the body, so its code is cut out and appended later. Loop variables belong to
// an outer scope closed at the very end, after the point where breaks land.
void Compiler::forStatement() {
    next();
    expect('(');
    size_t nloc = fs_->locals.size();
    int top = fs_->stacktop;
    if (tok() == TK_LOCAL) {
        localStatementNoEnd();
    } else if (tok() != ';') {
        Exp e;
        commaExpr(e);
        fs_->stacktop = localTop();
    }
    expect(';');
    size_t condPc = pc();
    markLabel();
    size_t jz = SIZE_MAX;
    if (tok() != ';') {
        Exp c;
        commaExpr(c);
        int r = toAnyReg(c);
        jz = emit(OP_JZ, r);
        freeExp(c);
    }
    expect(';');
    // the increment is compiled now but placed after the body
    size_t incStart = pc();
    int ltop = fs_->stacktop;
    if (tok() != ')') {
        Exp e;
        commaExpr(e);
        fs_->stacktop = ltop;
    }
    expect(')');
    // The block can be moved as it is because its jumps are relative and stay inside it, and its
    // literal and function indexes refer to lists that are not cut back.
    std::vector<Instr> inc(fs_->proto->code.begin() + (long)incStart, fs_->proto->code.end());
    std::vector<LineInfo> incLines;
    auto &lines = fs_->proto->lines;
    while (!lines.empty() && lines.back().pc >= incStart) {
        incLines.insert(incLines.begin(), lines.back());
        lines.pop_back();
    }
    fs_->proto->code.resize(incStart);
    beginLoop();
    size_t bodyLoc = fs_->locals.size();
    int btop = fs_->stacktop;
    statement();
    scopeEnd(bodyLoc, btop);
    size_t contPc = pc();
    markLabel();
    // Line records move along with the code: with incStart at 20 and the increment now landing at
    // 30, a record for 21 becomes 31. This must run before the instructions are appended, while
    // pc() still gives the new start.
    for (auto &li : incLines) lines.push_back({(uint32_t)(li.pc - incStart + pc()), li.line});
    for (auto &i : inc) fs_->proto->code.push_back(i);
    size_t j = emit(OP_JMP);
    patchTo(j, condPc);
    if (jz != SIZE_MAX) patchHere(jz);
    endLoop(contPc, pc());
    scopeEnd(nloc, top);
}

void Compiler::foreachStatement() {
    next();
    expect('(');
    String *first = expectIdent();
    String *keyName = nullptr, *valName = first;
    if (tok() == ',') {
        next();
        keyName = first;
        valName = expectIdent();
    }
    expect(TK_IN);
    size_t nloc = fs_->locals.size();
    int top = fs_->stacktop;
    Exp c;
    commaExpr(c);
    expect(')');
    bool containerIsLocal = c.k == E_LOCAL;
    // The loop occupies four registers in a row. If top is 4, the container goes in 4, the key in
    // 5, the value in 6 and the iterator state in 7. OP_FOREACH is given the container and the key
    // register, so the three locals must stay adjacent and in this order.
    int creg = pushRegAt(top);
    toReg(c, creg);
    fs_->stacktop = creg + 1;
    int kreg = declareLocal(keyName ? keyName : str_new(v_->shared, "@INDEX@"));
    if (!keyName) keep(fs_->locals.back().name);
    declareLocal(valName);
    // the iterator's state is listed in call stacks and getstackinfos only
    // when the container is a local variable (a quirk scripts can observe)
    int ireg = declareLocal(str_new(v_->shared, "@ITERATOR@"));
    keep(fs_->locals.back().name);
    fs_->locals.back().listed = containerIsLocal;
    emit(OP_LOADNULLS, kreg, 3);
    (void)ireg;
    size_t loop = pc();
    markLabel();
    // The a1 operand is the exit offset, filled in by patchHere once the body is done. Both the
    // normal end of the body and `continue` return to this instruction to fetch the next element.
    size_t fe = emit(OP_FOREACH, creg, 0, kreg);
    beginLoop();
    size_t bodyLoc = fs_->locals.size();
    int btop = fs_->stacktop;
    statement();
    scopeEnd(bodyLoc, btop);
    size_t j = emit(OP_JMP);
    patchTo(j, loop);
    patchHere(fe);
    endLoop(loop, pc());
    scopeEnd(nloc, top);
}

// Tests and bodies alternate. For two cases the code is test 1, body 1, jump to body 2, test 2,
// body 2, jump to default. A failed test goes to the next test, while a body that ends without
// `break` skips that test and falls through. `default` has to come last, because '}' is expected
// after it.
void Compiler::switchStatement() {
    next();
    expect('(');
    Exp c;
    commaExpr(c);
    expect(')');
    int top = fs_->stacktop;
    int creg = toTemp(c);
    expect('{');
    beginLoop(true);
    size_t nextCase = SIZE_MAX; // jump to the next case test
    size_t fallThrough = SIZE_MAX; // jump from the end of a body into the next body
    // The switch value stays in the register below tmp for the whole statement, and each test and
    // body starts again from tmp.
    int tmp = fs_->stacktop;
    while (tok() == TK_CASE) {
        next();
        if (nextCase != SIZE_MAX) patchHere(nextCase);
        Exp v;
        expression(v);
        expect(':');
        int vr = toAnyReg(v);
        int res = pushRegAt(tmp);
        emit(OP_EQ, res, vr, creg);
        nextCase = emit(OP_JZ, res);
        fs_->stacktop = tmp;
        if (fallThrough != SIZE_MAX) patchHere(fallThrough);
        size_t nloc = fs_->locals.size();
        statements();
        scopeEnd(nloc, tmp);
        fallThrough = emit(OP_JMP);
    }
    if (nextCase != SIZE_MAX) patchHere(nextCase);
    if (fallThrough != SIZE_MAX) patchHere(fallThrough);
    if (tok() == TK_DEFAULT) {
        next();
        expect(':');
        size_t nloc = fs_->locals.size();
        statements();
        scopeEnd(nloc, tmp);
    }
    expect('}');
    endLoop(pc(), pc());
    fs_->stacktop = top;
}

void Compiler::returnStatement(bool isYield) {
    bool sameLine = !lex_.newlineBefore;
    (void)sameLine;
    next();
    if (isYield) fs_->proto->generator = true;
    int top = fs_->stacktop;
    // A value has to start on the same line: `return` followed by a line break returns nothing,
    // and the next line becomes a separate statement.
    if (tok() != ';' && tok() != '}' && tok() != TK_EOF && !lex_.newlineBefore) {
        size_t start = pc();
        Exp e;
        commaExpr(e);
        int r = toAnyReg(e);
        if (isYield) {
            // The yield's result register is top. The last operand says whether a value was given,
            // which keeps a bare `yield` apart from one that passes a value.
            int dst = pushRegAt(top);
            emit(OP_YIELD, dst, r, 1);
        } else {
            // The traps are popped after the value has been computed, so an error raised inside
            // the returned expression still reaches the surrounding catch. With a trap open no
            // tail call is made, because the pop has to run after the call.
            if (fs_->traps > 0) emit(OP_POPTRAP, fs_->traps);
            else markTailCall(start, r);
            emit(OP_RETURN, 1, r);
        }
    } else {
        if (isYield) {
            int dst = pushRegAt(top);
            emit(OP_YIELD, dst, 0, 0);
        } else {
            if (fs_->traps > 0) emit(OP_POPTRAP, fs_->traps);
            emit(OP_RETURN, 255, 0);
        }
    }
    fs_->stacktop = top;
    endStatement();
}

void Compiler::breakContinue(bool isBreak) {
    LoopScope *ls = nullptr;
    for (int k = (int)fs_->loops.size() - 1; k >= 0; --k) {
        // A switch can be left by `break` but not continued, so `continue` looks past it to the
        // nearest real loop.
        if (!isBreak && fs_->loops[k].isSwitch) continue;
        ls = &fs_->loops[k];
        break;
    }
    if (!ls) error(isBreak ? "'break' has to be in a loop block" : "'continue' has to be in a loop block");
    next();
    // Just the try bodies entered since the loop began are popped. With one try around the loop
    // and two inside it, traps is 3 and the loop recorded 1, so 2 are popped.
    if (fs_->traps > ls->traps) emit(OP_POPTRAP, fs_->traps - ls->traps);
    bool captured = false;
    for (int s : fs_->capturedSlots)
        if (s >= ls->stacktop) captured = true;
    // The jump skips the scopeEnd calls of the scopes it leaves, so their captured registers are
    // closed here. capturedSlots is left untouched, since the normal path still needs its own
    // OP_CLOSE.
    if (captured) emit(OP_CLOSE, ls->stacktop);
    size_t j = emit(OP_JMP);
    if (isBreak)
        ls->breaks.push_back(j);
    else
        ls->continues.push_back(j);
    endStatement();
}

// Layout is push trap, body, pop trap, jump over the handler, handler. traps is raised just while
// the body is compiled, so a return or break inside the handler does not pop this trap a second
// time.
void Compiler::tryStatement() {
    next();
    size_t trap = emit(OP_PUSHTRAP);
    fs_->traps++;
    {
        // the protected part and the handler are statements (usually blocks)
        size_t bodyLoc = fs_->locals.size();
        int bodyTop = fs_->stacktop;
        bareBody("expected 'catch'");
        scopeEnd(bodyLoc, bodyTop);
    }
    fs_->traps--;
    emit(OP_POPTRAP, 1);
    size_t jmp = emit(OP_JMP);
    if (tok() != TK_CATCH) error("expected 'catch'");
    next();
    expect('(');
    String *name = expectIdent();
    expect(')');
    size_t nloc = fs_->locals.size();
    int top = fs_->stacktop;
    int r = declareLocal(name);
    // OP_PUSHTRAP was emitted before the handler was known. It now gets the register that receives
    // the thrown value and, through patchHere, the offset of the handler.
    fs_->proto->code[trap].a0 = (uint8_t)r;
    patchHere(trap);
    statement();
    scopeEnd(nloc, top);
    patchHere(jmp);
}

void Compiler::functionStatement() {
    next();
    String *name = expectIdent();
    Exp obj;
    obj.k = E_ENV; // `function a::b::c()` walks slots starting from this
    int top = fs_->stacktop;
    int objReg = pushReg();
    emit(OP_MOVE, objReg, 0);
    String *last = name;
    while (tok() == TK_DOUBLE_COLON) {
        // Each '::' turns the previous name into a lookup step. For `a::b::c` the object register
        // moves from `this` to a and then to b, and c remains as the key of the new slot.
        next();
        int k = addLiteral(Value(last, OT_STRING));
        emit(OP_GETK, objReg, k, objReg);
        last = expectIdent();
    }
    int keyReg = pushReg();
    emit(OP_LOAD, keyReg, addLiteral(Value(last, OT_STRING)));
    int nd, fd;
    // Default values land right above keyReg, so the object and key stay intact below them and the
    // closure goes to keyReg + 1, the first of those registers.
    int idx = compileFunction(last, false, nd, fd);
    int fr = pushRegAt(keyReg + 1);
    emit(OP_CLOSURE, fr, idx, fd);
    emit(OP_NEWSLOT, 0, keyReg, objReg, fr);
    fs_->stacktop = top;
}

void Compiler::classStatement() {
    next();
    int top = fs_->stacktop;
    int objReg = pushReg();
    Exp e;
    // class name: a::b::c or a.b.c (or ::a.b, from the root table), created with <-
    bool rooted = tok() == TK_DOUBLE_COLON;
    if (rooted)
        next();
    else
        className();
    String *name = expectIdent();
    bool first = true;
    String *last = name;
    while (tok() == '.' || tok() == TK_DOUBLE_COLON) {
        next();
        int k = addLiteral(Value(last, OT_STRING));
        // The first part of a dotted name is resolved like any identifier, so it can be a local, a
        // captured variable or a constant. Later parts, and names starting with '::', are plain
        // slot reads.
        if (first && !rooted) {
            Exp f;
            factorIdentifier(f, last);
            toReg(f, objReg);
            fs_->stacktop = objReg + 1;
        } else {
            if (first) emit(OP_LOADROOT, objReg);
            emit(OP_GETK, objReg, k, objReg);
        }
        first = false;
        last = expectIdent();
    }
    if (tok() == '(') error("invalid class name");
    // first is still true when the name had no separator. A bare name would create a slot in
    // `this` that an existing variable of the same name hides, so it is refused. With `a.B`, a may
    // well be a local.
    if (first && !rooted && isVariable(name)) error("cannot create a class in a local with the syntax(class <local>)");
    if (first) emit(rooted ? OP_LOADROOT : OP_MOVE, objReg, 0);
    int keyReg = pushReg();
    emit(OP_LOAD, keyReg, addLiteral(Value(last, OT_STRING)));
    classExpr(e);
    int cr = toAnyReg(e);
    emit(OP_NEWSLOT, 0, keyReg, objReg, cr);
    fs_->stacktop = top;
}

// What may follow `class` where a name is expected: anything else that starts
// an expression is not a name.
void Compiler::className() {
    switch (tok()) {
    case TK_IDENTIFIER: return;
    // error() does not return, so control cannot run on into the next case.
    case TK_THIS: error("cannot create a class in a local with the syntax(class <local>)");
    case ')': case ']': case '}': case ';': case ',': case ':': case '=': case '.': case '?': case TK_EOF:
        error("expression expected");
    default: error("invalid class name");
    }
}

// Constants enter the shared table during compilation, the moment the declaration is parsed. Uses
// further down in the source are replaced by the value, while earlier ones were already compiled
// as slot lookups. When declaredConsts is set it receives two entries per constant, name then
// value.
void Compiler::declareConst(String *name, const Value &val) {
    SharedState *ss = v_->shared;
    ss->consttable.t->newSlot(Value(name, OT_STRING), val);
    if (ss->declaredConsts) {
        ss->declaredConsts->push_back(Value(name, OT_STRING));
        ss->declaredConsts->push_back(val);
    }
}

void Compiler::enumStatement() {
    next();
    String *name = expectIdent();
    Table *t = table_new(v_->shared);
    Value tv(t, OT_TABLE);
    expect('{');
    // The counter advances for members without a value and ignores explicit ones: `enum E { A, B =
    // 10, C }` gives A 0, B 10 and C 1.
    SQInteger nval = 0;
    while (tok() != '}') {
        String *key = expectIdent();
        Value val;
        if (tok() == '=') {
            next();
            val = constValue();
        } else {
            val = Value::integer(nval++);
        }
        t->newSlot(Value(key, OT_STRING), val);
        if (tok() == ',') next();
    }
    next();
    declareConst(name, tv);
}

void Compiler::constStatement() {
    next();
    String *name = expectIdent();
    expect('=');
    Value val = constValue();
    declareConst(name, val);
    endStatement();
}

static bool isAssignOp(int t) {
    return t == '=' || t == TK_NEWSLOT || t == TK_PLUSEQ || t == TK_MINUSEQ || t == TK_MULEQ || t == TK_DIVEQ ||
           t == TK_MODEQ;
}

// Parses one expression and, if an assignment operator follows, stores to it. The right side goes
// through expression() again, so `a = b = c` groups to the right. top0 is passed on so the result
// ends up where this expression started.
void Compiler::expression(Exp &e, bool discard) {
    enterNest();
    int top0 = fs_->stacktop;
    condExpr(e);
    if (isAssignOp(tok())) {
        int op = tok();
        bool assignable = e.k == E_LOCAL || e.k == E_FIELD || e.k == E_FIELDK || e.k == E_ENV || e.k == E_OUTER;
        if (op == TK_NEWSLOT) {
            if (!assignable) error("can't assign expression");
            if (e.k != E_FIELD && e.k != E_FIELDK && e.k != E_ENV) {
                // a local is reported once its value has been read
                next();
                Exp rhs;
                expression(rhs);
                error("can't 'create' a local slot");
            }
        } else if ((e.k != E_LOCAL && e.k != E_FIELD && e.k != E_FIELDK && e.k != E_ENV && e.k != E_OUTER) ||
                   (e.k == E_LOCAL && e.reg == 0)) {
            error("can't assign expression");
        }
        next();
        assignTo(e, op, top0, discard);
    }
    leaveNest();
}

// t keeps its object and key registers reserved until e_assignResult, so the right side is
// compiled above them and the store can still read them.
void Compiler::assignTo(Exp &t, int op, int top0, bool discard) {
    if (op == TK_NEWSLOT) {
        if (t.k != E_FIELD && t.k != E_FIELDK && t.k != E_ENV) error("can't 'create' a local slot");
    } else if (t.k != E_LOCAL && t.k != E_FIELD && t.k != E_FIELDK && t.k != E_ENV && t.k != E_OUTER) {
        error("can't assign expression");
    }
    if (t.k == E_LOCAL && t.reg == 0) error("can't assign expression");
    // make the key of a field a register (needed by SET/NEWSLOT with a computed key)
    Exp rhs;
    if (op == '=' || op == TK_NEWSLOT) {
        expression(rhs);
        switch (t.k) {
        case E_LOCAL: {
            // For `x = a + 1` the addition is redirected to write x itself. x keeps its old value
            // until the last instruction of the right side, so `x = x + 1` reads it correctly.
            if (rhs.k == E_REG && isTemp(rhs.reg) && retarget(rhs.reg, t.reg)) {
            } else {
                toReg(rhs, t.reg);
            }
            fs_->stacktop = top0;
            e_assignResult(t, t.reg, top0, discard);
            return;
        }
        case E_OUTER: {
            int r = toAnyReg(rhs);
            emit(OP_SETOUTER, 0, t.idx, r);
            e_assignResult(t, r, top0, discard);
            return;
        }
        case E_ENV: {
            int r = toAnyReg(rhs);
            // OP_NEWSLOT takes its key from a register, unlike OP_SETENV and OP_SETK, so the
            // literal is loaded first. The object operand 0 is the register of `this`.
            if (op == TK_NEWSLOT) {
                int kr = pushReg();
                emit(OP_LOAD, kr, t.key);
                emit(OP_NEWSLOT, 0, kr, 0, r);
            } else {
                emit(OP_SETENV, 0, t.key, 0, r);
            }
            e_assignResult(t, r, top0, discard);
            return;
        }
        case E_FIELDK: {
            int r = toAnyReg(rhs);
            if (op == TK_NEWSLOT) {
                int kr = pushReg();
                emit(OP_LOAD, kr, t.key);
                emit(OP_NEWSLOT, 0, kr, t.reg, r);
            } else {
                emit(OP_SETK, 0, t.key, t.reg, r);
            }
            e_assignResult(t, r, top0, discard);
            return;
        }
        case E_FIELD: {
            int r = toAnyReg(rhs);
            emit(op == TK_NEWSLOT ? OP_NEWSLOT : OP_SET, 0, t.key, t.reg, r);
            e_assignResult(t, r, top0, discard);
            return;
        }
        default: break;
        }
        return;
    }
    int aop = op == TK_PLUSEQ ? OP_ADD : op == TK_MINUSEQ ? OP_SUB : op == TK_MULEQ ? OP_MUL : op == TK_DIVEQ ? OP_DIV : OP_MOD;
    if (t.k == E_LOCAL) {
        expression(rhs);
        int r = toAnyReg(rhs);
        // Binary instructions take the right operand in a1 and the left one in a2, so `x -= 3` is
        // x, r, x. A local is read here, after the right side has run.
        emit(aop, t.reg, r, t.reg);
        fs_->stacktop = top0;
        e_assignResult(t, t.reg, top0, discard);
        return;
    }
    // read the current value, combine, store back
    Exp cur = t;
    // For slots and captured variables the current value is read before the right side runs, the
    // reverse of the order used for locals. vr lies above the object and key registers, which the
    // store below uses again.
    int vr = pushReg();
    toReg(cur, vr);
    expression(rhs);
    int r = toAnyReg(rhs);
    emit(aop, vr, r, vr);
    switch (t.k) {
    case E_OUTER: emit(OP_SETOUTER, 0, t.idx, vr); break;
    case E_ENV: emit(OP_SETENV, 0, t.key, 0, vr); break;
    case E_FIELDK: emit(OP_SETK, 0, t.key, t.reg, vr); break;
    case E_FIELD: emit(OP_SET, 0, t.key, t.reg, vr); break;
    default: break;
    }
    e_assignResult(t, vr, top0, discard);
}

// Both branches must leave their value in the same register, dst, since the code after them cannot
// tell which one ran. dst may be the condition's own register, because OP_JZ has read it by then.
// The branches are full expressions, so `a ? b : c ? d : e` groups to the right.
void Compiler::condExpr(Exp &e) {
    int top0 = fs_->stacktop;
    binExpr(e, 0);
    if (tok() != '?') return;
    next();
    int c = toAnyReg(e);
    size_t jz = emit(OP_JZ, c);
    int dst = pushRegAt(top0);
    Exp a;
    expression(a);
    toReg(a, dst);
    fs_->stacktop = dst + 1;
    size_t jmp = emit(OP_JMP);
    expect(':');
    patchHere(jz);
    Exp b;
    expression(b);
    toReg(b, dst);
    patchHere(jmp);
    fs_->stacktop = dst + 1;
    e.k = E_REG;
    e.reg = dst;
}

// precedence levels, lowest first
static int binLevel(int t) {
    switch (t) {
    case TK_OR: return 1;
    case TK_AND: return 2;
    case '|': return 3;
    case '^': return 4;
    case '&': return 5;
    case TK_EQ: case TK_NE: case TK_3WAYSCMP: return 6;
    case '<': case '>': case TK_LE: case TK_GE: case TK_IN: case TK_INSTANCEOF: return 7;
    case TK_SHIFTL: case TK_SHIFTR: case TK_USHIFTR: return 8;
    case '+': case '-': return 9;
    case '*': case '/': case '%': return 10;
    default: return 0;
    }
}


// Operators of `level` and above: the operand, then each operator that binds
// at least that tightly with its right operand parsed one level higher, so a
// chain of equal operators groups to the left. Every level's result lands
// at the stack top the expression started from.
void Compiler::binExpr(Exp &e, int level) {
    int top0 = fs_->stacktop;
    unaryExpr(e);
    for (;;) {
        int t = tok();
        int opLevel = binLevel(t);
        // In `a + b * c` the right side of '+' (level 9) is parsed at level 10 and takes `b * c`
        // whole. In `a - b - c` the second '-' is 9, below 10, so it is left to the outer loop,
        // giving `(a - b) - c`.
        if (opLevel == 0 || opLevel < level) return;
        next();
        if (t == TK_AND || t == TK_OR) {
            // The left value is moved to dst, which serves as both the tested and the result
            // register. If the jump is taken, dst keeps the left value; otherwise the right side
            // overwrites it. The result is thus one of the operands, not a converted bool.
            int dst = pushRegAt(top0);
            toReg(e, dst);
            fs_->stacktop = dst + 1;
            size_t j = emit(t == TK_AND ? OP_AND : OP_OR, dst, 0, dst);
            Exp r;
            binExpr(r, opLevel + 1);
            toReg(r, dst);
            fs_->stacktop = dst + 1;
            patchHere(j);
            e.k = E_REG;
            e.reg = dst;
            continue;
        }
        int lr = toAnyReg(e);
        Exp r;
        binExpr(r, opLevel + 1);
        int rr = toAnyReg(r);
        // dst may coincide with a temporary operand, so these instructions have to read both
        // inputs before writing the result.
        int dst = pushRegAt(top0);
        switch (t) {
        case '+':
            emit(OP_ADD, dst, rr, lr);
            break;
        case '-': emit(OP_SUB, dst, rr, lr); break;
        case '*': emit(OP_MUL, dst, rr, lr); break;
        case '/': emit(OP_DIV, dst, rr, lr); break;
        case '%': emit(OP_MOD, dst, rr, lr); break;
        case '|': emit(OP_BITW, dst, rr, lr, BW_OR); break;
        case '^': emit(OP_BITW, dst, rr, lr, BW_XOR); break;
        case '&': emit(OP_BITW, dst, rr, lr, BW_AND); break;
        case TK_SHIFTL: emit(OP_BITW, dst, rr, lr, BW_SHL); break;
        case TK_SHIFTR: emit(OP_BITW, dst, rr, lr, BW_SHR); break;
        case TK_USHIFTR: emit(OP_BITW, dst, rr, lr, BW_USHR); break;
        case TK_EQ: emit(OP_EQ, dst, rr, lr); break;
        case TK_NE: emit(OP_NE, dst, rr, lr); break;
        case TK_3WAYSCMP: emit(OP_CMP, dst, rr, lr, CMP_3W); break;
        case '<': emit(OP_CMP, dst, rr, lr, CMP_L); break;
        case '>': emit(OP_CMP, dst, rr, lr, CMP_G); break;
        case TK_LE: emit(OP_CMP, dst, rr, lr, CMP_LE); break;
        case TK_GE: emit(OP_CMP, dst, rr, lr, CMP_GE); break;
        case TK_IN: emit(OP_IN, dst, rr, lr); break;
        case TK_INSTANCEOF: emit(OP_INSTANCEOF, dst, rr, lr); break;
        }
        e.k = E_REG;
        e.reg = dst;
    }
}

// Each operator takes its operand through another unaryExpr, so prefixes nest from right to left.
// The cases leave the switch with break, never return, because leaveNest at the end must balance
// enterNest.
void Compiler::unaryExpr(Exp &e) {
    enterNest();
    int top0 = fs_->stacktop;
    int t = tok();
    switch (t) {
    case '-': {
        next();
        if (tok() == TK_INTEGER || tok() == TK_FLOAT) {
            // negative literal
            prefixedExpr(e);
            Instr &i = fs_->proto->code.back();
            // Negation is folded when the last instruction is the plain load of this number. With
            // a postfix part, as in a call on the number, the last instruction is something else
            // and OP_NEG is emitted instead.
            if (e.k == E_REG && (i.op == OP_LOADINT || i.op == OP_LOADFLOAT || i.op == OP_LOAD) && i.a0 == e.reg &&
                fs_->labelPc < pc()) {
                if (i.op == OP_LOADINT && i.a1 != INT32_MIN) {
                    i.a1 = -i.a1;
                    break;
                }
                if (i.op == OP_LOADFLOAT) {
                    float f;
                    memcpy(&f, &i.a1, 4);
                    f = -f;
                    memcpy(&i.a1, &f, 4);
                    break;
                }
                // Integers too large for OP_LOADINT sit in the literal pool. For -2147483648 the
                // positive 2147483648 does not fit in 32 bits, so a negated literal is added and
                // the load redirected to it. The subtraction is done unsigned, where wrapping is
                // defined.
                Value &lit = fs_->proto->literals[(size_t)i.a1];
                if (lit.type == OT_INTEGER) {
                    i.a1 = addLiteral(Value::integer((SQInteger)(0ull - (uint64_t)lit.i)));
                    break;
                }
            }
            int r = toAnyReg(e);
            int dst = pushRegAt(top0);
            emit(OP_NEG, dst, r);
            e.k = E_REG;
            e.reg = dst;
            break;
        }
        unaryExpr(e);
        int r = toAnyReg(e);
        int dst = pushRegAt(top0);
        emit(OP_NEG, dst, r);
        e.k = E_REG;
        e.reg = dst;
        break;
    }
    case '!':
    case '~':
    case TK_TYPEOF:
    case TK_CLONE:
    case TK_RESUME: {
        next();
        unaryExpr(e);
        int r = toAnyReg(e);
        int dst = pushRegAt(top0);
        emit(t == '!' ? OP_NOT : t == '~' ? OP_BWNOT : t == TK_TYPEOF ? OP_TYPEOF : t == TK_CLONE ? OP_CLONE : OP_RESUME,
             dst, r);
        e.k = E_REG;
        e.reg = dst;
        break;
    }
    case TK_DELETE: {
        next();
        unaryExpr(e);
        // OP_DELETE needs object and key in registers, so a literal key is loaded first. A bare
        // name is deleted from `this`, copied from register 0.
        if (e.k == E_FIELDK) {
            int kr = pushReg();
            emit(OP_LOAD, kr, e.key);
            e.key = kr;
            e.k = E_FIELD;
        } else if (e.k == E_ENV) {
            int o = pushReg();
            emit(OP_MOVE, o, 0);
            int kr = pushReg();
            emit(OP_LOAD, kr, e.key);
            e.reg = o;
            e.key = kr;
            e.k = E_FIELD;
        }
        if (e.k != E_FIELD) error("can't delete an expression");
        int dst = pushRegAt(top0);
        emit(OP_DELETE, dst, e.key, e.reg);
        e.k = E_REG;
        e.reg = dst;
        break;
    }
    case TK_PLUSPLUS:
    case TK_MINUSMINUS: {
        next();
        unaryExpr(e);
        incDec(e, t == TK_PLUSPLUS ? 1 : -1, false, top0);
        break;
    }
    default: prefixedExpr(e); break;
    }
    leaveNest();
}

// Parses a primary expression and then its chain of '.', '[', '(' and postfix operators. Each step
// leaves the newest slot unread in e, so in `a.b.c = 1` a.b is loaded while c stays a target for
// the store.
void Compiler::prefixedExpr(Exp &e) {
    int top0 = fs_->stacktop;
    primaryExpr(e);
    for (;;) {
        switch (tok()) {
        case '.': {
            next();
            String *name;
            if (tok() == TK_CONSTRUCTOR) {
                name = v_->shared->strConstructor.s;
                next();
            } else {
                name = expectIdent();
            }
            int k = addLiteral(Value(name, OT_STRING));
            bool isBase = e.k == E_BASE;
            int o;
            bool temp;
            if (e.k == E_LOCAL) {
                o = e.reg;
                temp = false;
            } else if (e.k == E_BASE) {
                o = e.reg;
                temp = true;
            } else {
                // The previous link of the chain is read now, because it becomes the object of the
                // next one. A local needs no load and its register is used directly.
                o = toTemp(e);
                temp = true;
            }
            e.k = E_FIELDK;
            e.reg = o;
            e.key = k;
            e.objTemp = temp;
            e.isBase = isBase;
            break;
        }
        case '[': {
            // an index on the next line is refused rather than read as a new statement
            if (lex_.newlineBefore) error("cannot brake deref/or comma needed after [exp]=exp slot declaration");
            next();
            bool isBase = e.k == E_BASE;
            int o;
            bool temp;
            if (e.k == E_LOCAL) {
                o = e.reg;
                temp = false;
            } else if (e.k == E_BASE) {
                o = e.reg;
                temp = true;
            } else {
                o = toTemp(e);
                temp = true;
            }
            Exp k;
            expression(k);
            expect(']');
            int kr = toAnyReg(k);
            e.k = E_FIELD;
            e.reg = o;
            e.key = kr;
            e.objTemp = temp;
            e.isBase = isBase;
            break;
        }
        case '(': {
            // a call's arguments may start on the next line
            next();
            int c;
            switch (e.k) {
            case E_FIELDK: {
                // A call uses consecutive registers: the function in c, its `this` in c + 1, then
                // the arguments. Starting at the object's temporary lets the frame replace it; a
                // local object must be left alone, so the frame then starts at the stack top.
                c = pushRegAt(e.objTemp ? e.reg : fs_->stacktop);
                pushReg();
                emit(OP_PREPCALLK, c, e.key, e.reg);
                // A method found through `base` runs on the current object, so the base class in
                // the `this` position is replaced by register 0.
                if (e.isBase) emit(OP_MOVE, c + 1, 0);
                break;
            }
            case E_FIELD: {
                // The frame begins at the lowest temporary of the pair. With the object in 5 and
                // the key in 6, c is 5 and both are overwritten; with a local object and a
                // temporary key, c is the key's register.
                int low = e.objTemp ? e.reg : (isTemp(e.key) ? e.key : fs_->stacktop);
                c = pushRegAt(low);
                fs_->stacktop = c + 2 > fs_->stacktop ? c + 2 : fs_->stacktop;
                if (fs_->stacktop > fs_->maxstack) fs_->maxstack = fs_->stacktop;
                emit(OP_PREPCALL, c, e.key, e.reg);
                if (e.isBase) emit(OP_MOVE, c + 1, 0);
                fs_->stacktop = c + 2;
                break;
            }
            case E_ENV: {
                c = pushReg();
                pushReg();
                emit(OP_PREPCALLENV, c, e.key);
                break;
            }
            // A value that is not a slot, such as a local holding a function, has no object of its
            // own, so the caller's `this` is passed.
            default: {
                c = toTemp(e);
                int t = pushReg();
                emit(OP_MOVE, t, 0);
                break;
            }
            }
            // The count starts at 1 for `this`. The first argument therefore goes to c + 2.
            int nargs = 1;
            while (tok() != ')') {
                Exp a;
                expression(a);
                int r = pushRegAt(c + 1 + nargs);
                toReg(a, r);
                fs_->stacktop = r + 1;
                ++nargs;
                if (tok() == ',') {
                    next();
                    if (tok() == ')') error("expression expected, found ')'");
                }
            }
            next();
            emit(OP_CALL, c, c, 0, nargs);
            fs_->stacktop = c + 1;
            e.k = E_REG;
            e.reg = c;
            e.isBase = false;
            break;
        }
        case TK_PLUSPLUS:
        case TK_MINUSMINUS: {
            // An operator on a new line is left for the next statement, so `a` followed by a line
            // with `++b` stays two statements.
            if (lex_.newlineBefore) return;
            int d = tok() == TK_PLUSPLUS ? 1 : -1;
            next();
            incDec(e, d, true, top0);
            return;
        }
        default: return;
        }
    }
}

// Lookup order is local, captured variable, constant, then a slot resolved at run time. A variable
// therefore hides a constant of the same name, and findOuter has the side effect of recording the
// capture.
void Compiler::factorIdentifier(Exp &e, String *name) {
    int l = findLocal(fs_, name);
    if (l >= 0) {
        e.k = E_LOCAL;
        e.reg = l;
        return;
    }
    int o = findOuter(fs_, name);
    if (o >= 0) {
        e.k = E_OUTER;
        e.idx = o;
        return;
    }
    Value cv;
    if (v_->shared->consttable.t->get(Value(name, OT_STRING), cv)) {
        // A table constant followed by '.' is an enum member, resolved now, so an unknown member
        // is a compile error. Without the '.' the table itself is loaded as a value.
        if (cv.type == OT_TABLE && tok() == '.') {
            next();
            if (tok() != TK_IDENTIFIER) error("expected 'IDENTIFIER'");
            String *m = str_new(v_->shared, lex_.str.data(), (SQInteger)lex_.str.size());
            Value mv;
            if (!cv.t->get(Value(m, OT_STRING), mv)) {
                // The message is built before next(), which replaces lex_.str.
                std::string msg = std::string("invalid constant [") + name->data() + "." + lex_.str + "]";
                next();
                error(msg);
            }
            next();
            cv = mv;
        }
        int r = pushReg();
        loadConst(r, cv);
        e.k = E_REG;
        e.reg = r;
        return;
    }
    e.k = E_ENV;
    e.key = addLiteral(Value(name, OT_STRING));
}

void Compiler::primaryExpr(Exp &e) {
    e.objTemp = false;
    e.isBase = false;
    switch (tok()) {
    case TK_IDENTIFIER: {
        String *name = str_new(v_->shared, lex_.str.data(), (SQInteger)lex_.str.size());
        keep(name);
        next();
        factorIdentifier(e, name);
        return;
    }
    case TK_DOUBLE_COLON: {
        next();
        int r = pushReg();
        emit(OP_LOADROOT, r);
        String *name = expectIdent();
        e.k = E_FIELDK;
        e.reg = r;
        e.key = addLiteral(Value(name, OT_STRING));
        e.objTemp = true;
        return;
    }
    // `this` is treated as a local in register 0. Code that stores to locals has to check for
    // register 0 to keep it read-only.
    case TK_THIS:
        next();
        e.k = E_LOCAL;
        e.reg = 0;
        return;
    case TK_BASE: {
        next();
        int r = pushReg();
        emit(OP_GETBASE, r);
        e.k = E_BASE;
        e.reg = r;
        e.objTemp = true;
        return;
    }
    case TK_INTEGER: {
        int r = pushReg();
        // The number is loaded before next() is called, because the lexer keeps just the current
        // token's value.
        loadConst(r, Value::integer(lex_.ival));
        next();
        e.k = E_REG;
        e.reg = r;
        return;
    }
    case TK_FLOAT: {
        int r = pushReg();
        loadConst(r, Value::flt(lex_.fval));
        next();
        e.k = E_REG;
        e.reg = r;
        return;
    }
    case TK_STRING_LITERAL: {
        int r = pushReg();
        emit(OP_LOAD, r, strLiteral(lex_.str));
        next();
        e.k = E_REG;
        e.reg = r;
        return;
    }
    case TK___LINE__: {
        int r = pushReg();
        loadConst(r, Value::integer(lex_.line));
        next();
        e.k = E_REG;
        e.reg = r;
        return;
    }
    case TK___FILE__: {
        int r = pushReg();
        emit(OP_LOAD, r, strLiteral(name_));
        next();
        e.k = E_REG;
        e.reg = r;
        return;
    }
    case TK_NULL:
    case TK_TRUE:
    case TK_FALSE: {
        int r = pushReg();
        if (tok() == TK_NULL)
            emit(OP_LOADNULLS, r, 1);
        else
            emit(OP_LOADBOOL, r, tok() == TK_TRUE ? 1 : 0);
        next();
        e.k = E_REG;
        e.reg = r;
        return;
    }
    case '(': {
        next();
        int top0 = fs_->stacktop;
        commaExpr(e);
        expect(')');
        // Parentheses turn a pending slot into a plain value: `(a.b)()` calls the function with
        // the current `this` and not a, and `(a.b) = 1` is refused. A local passes through
        // unchanged, so `(x) = 1` still works.
        if (e.k != E_LOCAL) {
            int r = pushRegAt(top0);
            toReg(e, r);
            fs_->stacktop = r + 1;
            e.k = E_REG;
            e.reg = r;
        }
        return;
    }
    case '[': {
        next();
        int r = pushReg();
        // The element count is unknown until ']' is reached, so the instruction is emitted with 0
        // and its a1 is filled in afterwards. The elements themselves are added one by one with
        // OP_APPEND.
        size_t at = emit(OP_NEWARRAY, r, 0);
        int n = 0;
        while (tok() != ']') {
            Exp v;
            expression(v);
            int vr = toAnyReg(v);
            emit(OP_APPEND, r, vr);
            fs_->stacktop = r + 1;
            ++n;
            if (tok() == ',') next();
        }
        next();
        fs_->proto->code[at].a1 = n;
        e.k = E_REG;
        e.reg = r;
        return;
    }
    case '{': {
        next();
        int r = pushReg();
        // the table starts with room for its members
        size_t at = emit(OP_NEWTABLE, r, 0);
        fs_->proto->code[at].a1 = tableBody(r, '}', false);
        e.k = E_REG;
        e.reg = r;
        return;
    }
    case TK_FUNCTION:
        next();
        functionExpr(e, false, nullptr);
        return;
    case '@':
        next();
        functionExpr(e, true, nullptr);
        return;
    case TK_CLASS:
        next();
        classExpr(e);
        return;
    case '-': case '!': case '~': case TK_TYPEOF: case TK_CLONE: case TK_RESUME: case TK_DELETE:
    case TK_PLUSPLUS: case TK_MINUSMINUS:
        unaryExpr(e);
        return;
    case TK_RAWCALL: {
        next();
        // rawcall(f, this, args...) compiles to a plain call of f
        expect('(');
        int c = pushReg();
        Exp f;
        expression(f);
        toReg(f, c);
        fs_->stacktop = c + 1;
        // The count starts at 0 and the first argument goes to c + 1, the place of `this`. The
        // script therefore supplies `this` itself, where a normal call fills that register for it.
        int nargs = 0;
        while (tok() == ',') {
            next();
            Exp a;
            expression(a);
            int r = pushRegAt(c + 1 + nargs);
            toReg(a, r);
            fs_->stacktop = r + 1;
            ++nargs;
        }
        expect(')');
        emit(OP_CALL, c, c, 0, nargs);
        fs_->stacktop = c + 1;
        e.k = E_REG;
        e.reg = c;
        return;
    }
    default: error("expression expected");
    }
}

// Shared by table literals, class bodies and attribute lists, which differ in the closing token
// and in the forms allowed. Each member loads its key into kr and its value into kr + 1, adds the
// slot, and resets stacktop so the next member reuses the registers. The closing token is consumed
// here.
int Compiler::tableBody(int treg, int close, bool isClass) {
    int top = fs_->stacktop;
    int count = 0;
    while (tok() != close) {
        bool hasAttrs = false, isStatic = false;
        if (isClass) {
            if (tok() == TK_ATTR_OPEN) {
                next();
                // The attribute table stays in the register directly below the key. OP_NEWSLOTA
                // gets just flag 1 for it, not a register, so nothing may be pushed between the
                // two.
                int ar = pushReg();
                size_t at = emit(OP_NEWTABLE, ar, 0);
                fs_->proto->code[at].a1 = tableBody(ar, TK_ATTR_CLOSE, false);
                hasAttrs = true;
            }
            if (tok() == TK_STATIC) {
                isStatic = true;
                next();
            }
        }
        int kr = pushReg();
        int vr;
        if (tok() == TK_FUNCTION) {
            next();
            String *name = expectIdent();
            emit(OP_LOAD, kr, addLiteral(Value(name, OT_STRING)));
            int nd, fd;
            int idx = compileFunction(name, false, nd, fd);
            vr = pushRegAt(kr + 1);
            emit(OP_CLOSURE, vr, idx, fd);
        } else if (tok() == TK_CONSTRUCTOR && isClass) {
            next();
            String *name = v_->shared->strConstructor.s;
            emit(OP_LOAD, kr, addLiteral(Value(name, OT_STRING)));
            int nd, fd;
            int idx = compileFunction(name, false, nd, fd);
            vr = pushRegAt(kr + 1);
            emit(OP_CLOSURE, vr, idx, fd);
        } else if (tok() == '[') {
            next();
            Exp k;
            expression(k);
            expect(']');
            toReg(k, kr);
            fs_->stacktop = kr + 1;
            expect('=');
            Exp v;
            expression(v);
            vr = pushRegAt(kr + 1);
            toReg(v, vr);
        } else if (tok() == TK_STRING_LITERAL && !isClass) {
            // JSON style "key" : value
            emit(OP_LOAD, kr, strLiteral(lex_.str));
            next();
            expect(':');
            Exp v;
            expression(v);
            vr = pushRegAt(kr + 1);
            toReg(v, vr);
        } else {
            String *name = expectIdent();
            emit(OP_LOAD, kr, addLiteral(Value(name, OT_STRING)));
            expect('=');
            Exp v;
            expression(v);
            vr = pushRegAt(kr + 1);
            toReg(v, vr);
        }
        // The flags combine: 1 for attributes, 2 for static, so a static member with attributes
        // passes 3.
        if (isClass)
            emit(OP_NEWSLOTA, (hasAttrs ? 1 : 0) | (isStatic ? 2 : 0), kr, treg, vr);
        else
            emit(OP_NEWSLOT, 0, kr, treg, vr);
        fs_->stacktop = top;
        ++count;
        if (tok() == ',' ) next();
        else if (tok() == ';' && isClass) next();
    }
    next();
    return count;
}

void Compiler::functionExpr(Exp &e, bool lambda, String *name) {
    int nd, fd;
    int top0 = fs_->stacktop;
    int idx = compileFunction(name, lambda, nd, fd);
    int r = pushRegAt(top0);
    emit(OP_CLOSURE, r, idx, fd);
    e.k = E_REG;
    e.reg = r;
}

// Compiles parameters and body and returns the function's index in the parent's list. Default
// values are code of the enclosing function, so the parameter list is read before pushFunc. The
// caller has to emit OP_CLOSURE next, with the first default register, and finds the defaults in
// place.
int Compiler::compileFunction(String *name, bool lambda, int &ndefaults, int &firstDefault) {
    enterNest();
    expect('(');
    std::vector<String *> params;
    bool varargs = false;
    ndefaults = 0;
    firstDefault = fs_->stacktop;
    while (tok() != ')') {
        if (tok() == TK_VARPARAMS) {
            if (ndefaults > 0) error("function with default parameters cannot have variable number of parameters");
            varargs = true;
            next();
            if (tok() != ')') error("expected ')'");
            break;
        }
        String *p = expectIdent();
        params.push_back(p);
        if (tok() == '=') {
            next();
            Exp d;
            expression(d);
            // Defaults are placed in consecutive registers from firstDefault, since the closure
            // instruction is given just the first one.
            int r = pushRegAt(firstDefault + ndefaults);
            toReg(d, r);
            fs_->stacktop = r + 1;
            ++ndefaults;
        } else if (ndefaults > 0) {
            error("expected '='");
        }
        if (tok() == ',') {
            next();
        } else if (tok() != ')') {
            error("expected ')' or ','");
        }
    }
    next();
    FuncState *parent = fs_;
    pushFunc(name);
    FuncProto *p = fs_->proto;
    if (!name) p->name = Value();
    declareLocal(v_->shared->strThis.s);
    for (String *s : params) declareLocal(s);
    p->nparams = (int32_t)params.size() + 1;
    p->varparams = varargs;
    // Positions count `this` as 0. For `(a, b = 1, c = 2)` nparams is 4 and ndefaults 2, so the
    // entries are 2 and 3, the positions of b and c.
    for (int k = 0; k < ndefaults; ++k) p->defaultparams.push_back(p->nparams - ndefaults + k);
    if (varargs) declareLocal(v_->shared->strVargv.s);
    if (lambda) {
        // A lambda body is a single expression whose value is returned, so a call that ends it can
        // become a tail call without an explicit `return`.
        size_t start = pc();
        Exp body;
        expression(body);
        int r = toAnyReg(body);
        markTailCall(start, r);
        emit(OP_RETURN, 1, r);
        markLine(endLine());
    } else {
        markLine((int)lex_.line);
        expect('{');
        statements();
        expect('}');
        markLine(endLine());
        emit(OP_RETURN, 255, 0);
    }
    finishFunc();
    // The parent's list takes a reference of its own, separate from the one the state holds, so
    // the function lives on when the compiler's states are released.
    parent->proto->functions.push_back(p);
    p->addref();
    // The default values are given up as registers but still hold their contents, and the closure
    // usually lands on the first of them.
    fs_->stacktop = firstDefault;
    leaveNest();
    return (int)parent->proto->functions.size() - 1;
}

void Compiler::classExpr(Exp &e) {
    int top0 = fs_->stacktop;
    // Markers for absent parts: -1 in the wide operand when there is no base class, 255 in the
    // byte operand when there are no attributes. 255 cannot clash with a real register because of
    // kMaxRegs.
    int baseReg = -1, attrReg = 255;
    if (tok() == TK_EXTENDS) {
        next();
        Exp b;
        expression(b);
        baseReg = toTemp(b);
    }
    if (tok() == TK_ATTR_OPEN) {
        next();
        attrReg = pushReg();
        size_t at = emit(OP_NEWTABLE, attrReg, 0);
        fs_->proto->code[at].a1 = tableBody(attrReg, TK_ATTR_CLOSE, false);
    }
    expect('{');
    int r = pushRegAt(top0);
    // the class object takes the lowest register; base and attributes are read first
    emit(OP_CLASS, r, baseReg, attrReg);
    fs_->stacktop = r + 1;
    tableBody(r, '}', true);
    e.k = E_REG;
    e.reg = r;
}

} // namespace

// Compiles one source and returns its main prototype, or null after a compile error, with the
// message and the lexer's position in err, line and col. On success these three are left
// untouched. Other exceptions are passed on after the states' references have been released.
FuncProto *compile_source(SQVM *v, const char *src, size_t len, const char *sourcename, std::string &err,
                          SQInteger &line, SQInteger &col) {
    Compiler c(v, src, len, sourcename);
    try {
        FuncProto *p = c.run();
        // the compiler's states hold one reference to each prototype; the result keeps its own
        p->addref();
        for (auto &st : c.states_) st->proto->release();
        // The extra addref above keeps the count from dropping to zero in the loop. This plain
        // decrement then takes it off without going through release(), so the prototype is handed
        // over alive with the count it had when proto_new returned it.
        p->rc--;
        return p;
    } catch (CompileError &e) {
        err = e.msg;
        line = c.lex_.line;
        col = c.lex_.col;
        for (auto &st : c.states_) st->proto->release();
        return nullptr;
    } catch (...) {
        for (auto &st : c.states_) st->proto->release();
        throw;
    }
}

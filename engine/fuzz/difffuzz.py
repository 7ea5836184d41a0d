#!/usr/bin/env python3
"""Differential fuzzing of holvin-sq against a reference Squirrel 3.1 interpreter.

Generates random valid programs from a small grammar (locals, arithmetic,
strings, tables walked with foreach, arrays, functions, classes with
metamethods, generators, the string/math/blob libraries, try/catch and
deliberate runtime errors), prints intermediate values, runs both
interpreters and compares stdout, stderr and the exit code. The first
divergence is reduced line by line to a small script, which is written to
--out and printed.

usage: difffuzz.py --engine HOLVIN_SQ --reference SQ [--seconds N] [--seed S] [--out DIR]

Exit status: 0 no divergence, 1 divergence found, 77 no reference
interpreter (the run is skipped), 2 usage errors.

Programs avoid what the two interpreters may legitimately print
differently: object addresses, integer modulo by zero, time, randomness;
a program on which the reference crashes or hangs is not compared.
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile
import time

SKIP = 77


class Gen:
    """One random program: a list of top-level lines, each self-contained."""

    def __init__(self, rng):
        self.r = rng
        self.ints = []      # names of locals holding integers
        self.strs = []      # names holding strings
        self.tables = []    # names holding tables
        self.arrays = []    # names holding arrays
        self.funcs = []     # names of functions taking one integer
        self.n = 0
        self.lines = []

    def name(self, prefix):
        self.n += 1
        return "%s%d" % (prefix, self.n)

    def int_lit(self):
        return str(self.r.choice([0, 1, 2, 3, 7, 10, 255, 0x7fff, -1, -13, 1 << 20, 0x7fffffffffffffff,
                                  self.r.randint(-1000, 1000)]))

    def float_lit(self):
        return self.r.choice(["0.5", "1.25", "-2.75", "3.0", "1e3", "0.1", "100.0", "-0.0"])

    def str_lit(self):
        return self.r.choice(['"abc"', '"Hello World"', '""', '"  pad  "', '"a,b,,c"', '"x=1;y=2"',
                              '"mapper"', '"0x1F"', '"42"', '"3.5"', '"tab\\there"'])

    def int_expr(self, depth=0):
        r = self.r.random()
        if depth > 2 or r < 0.3:
            if self.ints and self.r.random() < 0.6:
                return self.r.choice(self.ints)
            return self.int_lit()
        op = self.r.choice(["+", "-", "*", "&", "|", "^", "<<", ">>", ">>>", "/", "%"])
        a, b = self.int_expr(depth + 1), self.int_expr(depth + 1)
        if op in ("/", "%"):
            # positive and never zero: modulo by zero and the most negative
            # integer divided by -1 have no defined result in the reference
            b = "((%s & 255) | 1)" % b
        if op in ("<<", ">>", ">>>"):
            b = "(%s & 63)" % b
        if r < 0.4 and self.funcs:
            return "%s(%s)" % (self.r.choice(self.funcs), a)
        if r < 0.45:
            return "(%s ? %s : %s)" % (self.cond(depth + 1), a, b)
        return "(%s %s %s)" % (a, op, b)

    def cond(self, depth=0):
        a, b = self.int_expr(depth + 1), self.int_expr(depth + 1)
        return "(%s %s %s)" % (a, self.r.choice(["<", "<=", ">", ">=", "==", "!="]), b)

    def str_expr(self):
        c = self.r.random()
        base = self.r.choice(self.strs) if self.strs and c < 0.5 else self.str_lit()
        k = self.r.randint(0, 9)
        if k == 0:
            return "%s.toupper()" % base
        if k == 1:
            return "strip(%s)" % base
        if k == 2:
            return 'format("%%d:%%s", %s, %s)' % (self.int_expr(2), base)
        if k == 3:
            return "(%s + %s)" % (base, self.int_expr(2))
        if k == 4:
            return "escape(%s)" % base
        if k == 5:
            return "%s.slice(0, %s.len() / 2)" % (base, base)
        return base

    def emit(self, line):
        self.lines.append(line)

    def stmt(self):
        k = self.r.randint(0, 44)
        if k >= 22:
            self.stmt_more(k)
            return
        if k <= 3 or not self.ints:
            n = self.name("i")
            self.emit("local %s = %s; print(\"%s=\" + %s + \"\\n\")" % (n, self.int_expr(), n, n))
            self.ints.append(n)
        elif k == 4:
            n = self.name("s")
            self.emit("local %s = %s; print(\"%s=\" + %s + \"\\n\")" % (n, self.str_expr(), n, n))
            self.strs.append(n)
        elif k == 5:
            n = self.name("t")
            keys = self.r.sample(["a", "b", "c", "key", "mapper", "prg", "chr", "x1", "x2", "long_key_name_here",
                                  "0", "z"], self.r.randint(0, 8))
            body = ", ".join("%s = %s" % (key if key[0].isalpha() else '["%s"]' % key, self.int_expr(2))
                             for key in keys)
            self.emit("local %s = { %s }" % (n, body))
            self.tables.append(n)
        elif k == 6 and self.tables:
            t = self.r.choice(self.tables)
            self.emit('foreach (k, v in %s) print(k + ":" + v + " "); print("\\n")' % t)
        elif k == 7 and self.tables:
            t = self.r.choice(self.tables)
            key = self.r.choice([str(self.r.randint(-5, 40)), '"k%d"' % self.r.randint(0, 30),
                                 self.r.choice(["1.5", "true", "-2.0"])])
            self.emit("%s[%s] <- %s; print(%s.len() + \"\\n\")" % (t, key, self.int_expr(2), t))
        elif k == 8 and self.tables:
            t = self.r.choice(self.tables)
            self.emit('if ("a" in %s) delete %s.a; foreach (k, v in %s) print(k + " "); print("\\n")' % (t, t, t))
        elif k == 9:
            n = self.name("a")
            items = ", ".join(self.int_expr(2) for _ in range(self.r.randint(0, 6)))
            self.emit("local %s = [%s]" % (n, items))
            self.arrays.append(n)
        elif k == 10 and self.arrays:
            a = self.r.choice(self.arrays)
            op = self.r.choice(["%s.sort()" % a, "%s.reverse()" % a, "%s.append(%s)" % (a, self.int_expr(2)),
                                "%s.sort(@(x, y) y <=> x)" % a, "%s = %s.map(@(v) v * 3)" % (a, a),
                                "%s = %s.filter(@(i, v) v > 0)" % (a, a)])
            self.emit('%s; foreach (v in %s) print(v + " "); print("\\n")' % (op, a))
        elif k == 11:
            n = self.name("f")
            self.emit("function %s(x) { local y = %s; return (x + y) * %s }"
                      % (n, self.int_expr(2), self.r.choice(["1", "2", "-1"])))
            self.funcs.append(n)
        elif k == 12:
            # deliberate runtime errors, caught and printed
            err = self.r.choice(["null.x", "[][3]", "\"s\" - 1", "{}.missing", "1 / 0", "({}) < 1",
                                 "[1].top().foo", "regexp(\"a{\")", "format(\"%d\", \"x\")", "blob(-1)",
                                 "throw \"custom\"", "assert(false)", "split(\"a\", \"\")"])
            self.emit("try { local e = %s; print(e + \"\\n\") } catch (err) { print(\"caught \" + err + \"\\n\") }"
                      % err if not err.startswith("throw") else
                      "try { %s } catch (err) { print(\"caught \" + err + \"\\n\") }" % err)
        elif k == 13:
            n = self.name("C")
            self.emit(("class %s { v = 0; constructor(x) { v = x } function _add(o) { return %s(v + o.v) } "
                       "function _cmp(o) { return v <=> o.v } function _tostring() { return \"%s(\" + v + \")\" } }")
                      % (n, n, n))
            self.emit("print((%s(%s) + %s(%s)) + \" \" + (%s(1) < %s(2)) + \"\\n\")"
                      % (n, self.int_expr(2), n, self.int_expr(2), n, n))
        elif k == 14:
            self.emit('{ local parts = split(%s, ",;= "); foreach (p in parts) print("[" + p + "]"); print("\\n") }'
                      % self.str_expr())
        elif k == 15:
            pat = self.r.choice(["[a-z]+", "\\\\d+", "(\\\\w+)=(\\\\w+)", "^a", "b*c", "x|y", "\\\\s+"])
            self.emit('{ local m = regexp("%s").search(%s); print(m ? m.begin + "-" + m.end : "none"); print("\\n") }'
                      % (pat, self.str_expr()))
        elif k == 16:
            self.emit('print(format("%%.3f %%d\\n", %s(%s), %s))'
                      % (self.r.choice(["sin", "cos", "sqrt", "fabs", "floor", "ceil", "exp"]),
                         self.r.choice([self.float_lit(), "0.25", "2"]), self.int_expr(2)))
        elif k == 17:
            self.emit('{ local b = blob(0); b.writen(%s, \'i\'); b.writen(%s, \'w\'); b.seek(0); '
                      'print(b.readn(\'i\') + " " + b.readn(\'w\') + " " + b.len() + "\\n") }'
                      % (self.int_expr(2), self.int_expr(2)))
        elif k == 18:
            self.emit('{ local g = (function() { for (local i = 0; i < 3; i++) yield i * %s })(); '
                      'foreach (v in g) print(v + " "); print("\\n") }' % self.int_expr(2))
        elif k == 19:
            self.emit('for (local j = 0; j < 3; j++) { if (%s) continue; print(j + " ") } print("\\n")'
                      % self.cond())
        elif k == 20:
            self.emit('print((%s).tostring() + " " + (%s).tofloat() + "\\n")' % (self.int_expr(), self.float_lit()))
        else:
            # an uncaught error ends the program with the error report
            if self.r.random() < 0.05:
                self.emit("local boom = %s" % self.r.choice(["null.field", "[1, 2][%s]" % self.int_expr(2)]))

    def float_expr(self):
        a = self.r.choice([self.float_lit(), self.int_expr(2), "1.0 / 3", "2.0 / 7", "1e20", "-1e-5", "123456.789"])
        op = self.r.choice(["+", "-", "*", "/"])
        b = self.r.choice([self.float_lit(), "3", "0.25", "7.0"])
        return "(%s %s %s)" % (a, op, b)

    def stmt_more(self, k):
        """Closures, deeper calls, strings, delegates, classes, generators, exceptions."""
        r = self.r
        if k == 22:
            # a closure keeps its captured local alive and shares it
            n = self.name("mk")
            self.emit("function %s(start) { local n = start; return { inc = function(d) { n += d; return n }, "
                      "get = @() n } }" % n)
            self.emit('{ local c = %s(%s); c.inc(%s); c.inc(%s); print(c.get() + "\\n") }'
                      % (n, self.int_expr(2), self.int_expr(2), self.int_expr(2)))
        elif k == 23:
            # closures created in a loop, each with its own local
            self.emit('{ local fs = []; for (local i = 0; i < %d; i++) { local j = i * %s; fs.append(@() j + i) } '
                      'foreach (f in fs) print(f() + " "); print("\\n") }' % (r.randint(0, 4), self.int_expr(2)))
        elif k == 24:
            # recursion through returned calls, sometimes deep
            n = self.name("rec")
            self.emit("function %s(n, acc) { if (n <= 0) return acc; return %s(n - 1, acc + (n & 7)) }" % (n, n))
            self.emit('print(%s(%s, 0) + "\\n")' % (n, r.choice(["10", "1000", "100000", "(%s & 1023)" % self.int_expr(2)])))
        elif k == 25:
            # an error several calls deep, caught at the top or in the middle
            a, b, c = self.name("ea"), self.name("eb"), self.name("ec")
            err = r.choice(["null.x", "[][1]", "\"s\" - 1", "{}.missing", "throw \"deep\"", "throw %s" % self.int_expr(2),
                            "throw { code = 3 }", "undefined_name_%d" % r.randint(0, 9)])
            body = err if err.startswith("throw") else "local v = %s; return v" % err
            self.emit("function %s(x) { if (x > %s) return x; %s }" % (c, self.int_expr(2), body))
            self.emit("function %s(x) { local r = %s(x + 1); return r * 2 }" % (b, c))
            mid = r.random() < 0.5
            if mid:
                self.emit('function %s(x) { try { return %s(x) } catch (e) { return typeof e == "table" ? e.code : e } }'
                          % (a, b))
            else:
                self.emit("function %s(x) { return %s(x) }" % (a, b))
            self.emit('try { print(%s(%s) + "\\n") } catch (e) { print("caught " + (typeof e == "table" ? e.code : e) + "\\n") }'
                      % (a, self.int_expr(2)))
        elif k == 26 and self.strs:
            s = r.choice(self.strs)
            self.emit('foreach (i, c in %s) print(i + ":" + c + (c >= \'a\' && c <= \'z\' ? "l " : " ")); print("\\n")' % s)
        elif k == 27:
            s = self.str_expr()
            m = r.choice(["find(\"a\")", "find(\",\", 2)", "slice(1)", "slice(-3)", "slice(0, -1)", "tolower()",
                          "toupper()", "len()", "tostring()", "find(\"\")", "slice(2, 2)"])
            self.emit('try { local v = (%s).%s; print(typeof v + " " + v + "\\n") } catch (e) { print("caught " + e + "\\n") }'
                      % (s, m))
        elif k == 28:
            self.emit('try { print(%s.tointeger() + " " + %s.tofloat() + "\\n") } catch (e) { print("caught " + e + "\\n") }'
                      % (r.choice(['"42"', '"-7"', '"0x1F"', '"3.5"', '"1e3"', '"abc"', '" 12"', '"12 "', '""']),
                         r.choice(['"2.5"', '"-0.125"', '"7"', '"1e-2"', '"x"'])))
        elif k == 29:
            # a table delegate with metamethods and plain slots
            d, t = self.name("del"), self.name("obj")
            self.emit('local %s = { shared = %s, function _get(k) { if (k == "dyn") return %s; throw null } '
                      'function _set(k, v) { print("set " + k + "\\n"); } '
                      'function _tostring() { return "obj" } }' % (d, self.int_expr(2), self.int_expr(2)))
            self.emit("local %s = { own = 1 }.setdelegate(%s)" % (t, d))
            self.emit('print(%s.own + " " + %s.shared + " " + %s.dyn + " " + %s.len() + " " + ("shared" in %s) + " " '
                      '+ %s.rawin("shared") + " " + %s.tostring() + "\\n")' % (t, t, t, t, t, t, t))
            self.emit('try { %s.nope = 1; print(%s.rawget("own") + "\\n"); %s.rawset("own", 5); print(%s.own + "\\n") } '
                      'catch (e) { print("caught " + e + "\\n") }' % (t, t, t, t))
        elif k == 30:
            # inheritance, base calls, statics, instanceof
            b, c = self.name("Base"), self.name("Derived")
            self.emit("class %s { v = 0; static count = %s; constructor(x) { v = x } function get() { return v } "
                      "function name() { return \"base\" } }" % (b, self.int_expr(2)))
            self.emit("class %s extends %s { w = 1; constructor(x, y = 2) { base.constructor(x); w = y } "
                      "function get() { return base.get() * 10 + w } function name() { return \"derived/\" + base.name() } }"
                      % (c, b))
            self.emit('{ local o = %s(%s); print(o.get() + " " + o.name() + " " + (o instanceof %s) + " " + %s.count + " " '
                      '+ (o.getclass() == %s) + " " + ("w" in o) + "\\n") }' % (c, self.int_expr(2), b, c, c))
        elif k == 31:
            # metamethods on instances
            n = self.name("V")
            self.emit("class %s { x = 0; constructor(a) { x = a } function _add(o) { return %s(x + o.x) } "
                      "function _sub(o) { return %s(x - o.x) } function _mul(o) { return %s(x * (typeof o == \"integer\" ? o : o.x)) } "
                      "function _unm() { return %s(-x) } function _call(self, a) { return x + a } "
                      "function _get(k) { if (k == \"double\") return x * 2; throw null } "
                      "function _tostring() { return \"%s<\" + x + \">\" } }" % (n, n, n, n, n, n))
            self.emit('{ local a = %s(%s), b = %s(%s); print((a + b) + " " + (a - b) + " " + (a * 3) + " " + (-a) + " " '
                      '+ a(%s) + " " + b.double + "\\n") }' % (n, self.int_expr(2), n, self.int_expr(2), self.int_expr(2)))
        elif k == 32:
            # generators resumed by hand until they are dead
            self.emit('{ local g = (function(n) { local i = 0; while (i < n) { yield i * i; i++ } return "end" })(%d); '
                      'try { for (local k = 0; k < %d; k++) print(resume g + " ") } catch (e) { print("caught " + e) } '
                      'print(" " + g.getstatus() + "\\n") }' % (r.randint(0, 3), r.randint(1, 6)))
        elif k == 33:
            # generator fed into foreach with index, breaking early
            self.emit('{ local g = (function() { foreach (i, v in [%s]) yield v + i })(); '
                      'foreach (i, v in g) { if (i > %d) break; print(i + "=" + v + " ") } print("\\n") }'
                      % (", ".join(self.int_expr(2) for _ in range(r.randint(0, 5))), r.randint(0, 4)))
        elif k == 34:
            # exceptions across nested try blocks, rethrown and with loops
            self.emit('{ local log = ""; for (local i = 0; i < 4; i++) { try { try { if (i %% 2) throw "odd" + i; '
                      'if (i == %d) break; log += "ok" + i } catch (e) { log += "[" + e + "]"; if (i == 3) throw e } } '
                      'catch (outer) { log += "{" + outer + "}" } } print(log + "\\n") }' % r.randint(0, 4))
        elif k == 35:
            # switch with fall-through and default
            self.emit('switch (%s) { case 0: print("zero "); case 1: print("one\\n"); break; case %s: print("var\\n"); '
                      'break; default: print("default\\n") }' % ("(%s & 3)" % self.int_expr(2), self.int_expr(2)))
        elif k == 36:
            self.emit('{ local n = %s, steps = 0; do { n = n %% 2 == 0 ? n / 2 : 3 * n + 1; steps++ } '
                      'while (n > 1 && steps < 50); print(steps + " " + n + "\\n") }' % ("((%s & 255) + 1)" % self.int_expr(2)))
        elif k == 37:
            self.emit('print((%s) + " " + (%s).tointeger() + "\\n")' % (self.float_expr(), self.float_expr()))
        elif k == 38 and (self.tables or self.arrays):
            # compound assignments on slots and elements
            if self.tables and (not self.arrays or r.random() < 0.5):
                t = r.choice(self.tables)
                self.emit('%s.cnt <- %s; %s.cnt %s= %s; %s.cnt++; ++%s.cnt; print(%s.cnt + "\\n")'
                          % (t, self.int_expr(2), t, r.choice(["+", "-", "*"]), self.int_expr(2), t, t, t))
            else:
                a = r.choice(self.arrays)
                self.emit('if (%s.len()) { %s[0] %s= %s; %s[%s.len() - 1] -= 1; } foreach (v in %s) print(v + " "); print("\\n")'
                          % (a, a, r.choice(["+", "*", "-"]), self.int_expr(2), a, a, a))
        elif k == 39 and self.arrays:
            a = r.choice(self.arrays)
            op = r.choice(["%s.insert(0, %s)" % (a, self.int_expr(2)), "%s.len() && %s.remove(0)" % (a, a),
                           "%s.len() && %s.pop()" % (a, a), "%s.resize(%d, %s)" % (a, r.randint(0, 6), self.int_expr(2)),
                           "%s.extend([%s, 9])" % (a, self.int_expr(2)), "%s = %s.slice(%d)" % (a, a, r.randint(-2, 2)),
                           "%s.apply(@(v) v + 1)" % a])
            self.emit('try { %s; } catch (e) { print("caught " + e + "\\n") } print(%s.len() + " " + '
                      '(%s.find(%s) == null) + " " + %s.reduce(@(p, c) p + c) + "\\n")'
                      % (op, a, a, self.int_expr(2), a))
        elif k == 40:
            c = self.name("tbl")
            self.emit('local %s = { a = [1, 2, { b = %s }], s = "x" }; local %s_copy = clone %s; %s_copy.a[2].b = 5; '
                      '%s_copy.s = "y"; print(%s.a[2].b + " " + %s.s + " " + %s_copy.s + "\\n")'
                      % (c, self.int_expr(2), c, c, c, c, c, c, c))
        elif k == 41:
            g = self.name("g")
            self.emit('::%s <- %s; function %s_read() { return %s } print(%s_read() + " " + ("%s" in getroottable()) + "\\n")'
                      % (g, self.int_expr(2), g, g, g, g))
        elif k == 42:
            self.emit('{ local f = function(a, b = %s) { return a + b }, g = function(a, ...) { local s = a; '
                      'foreach (v in vargv) s += v; return s + vargv.len() }; print(f(%s) + " " + f(1, 2) + " " + g(1, 2, 3, %s) '
                      '+ " " + g(4) + " " + f.getinfos().parameters.len() + "\\n") }'
                      % (self.int_expr(2), self.int_expr(2), self.int_expr(2)))
        elif k == 43:
            self.emit('{ local x = %s, y = %s; print((x <=> y) + " " + (x.tofloat() <=> y) + " " + ("a" <=> "b") + " " + '
                      '(x == y.tofloat()) + " " + (x > y ? "gt" : "le") + "\\n") }' % (self.int_expr(), self.int_expr()))
        else:
            e = r.choice(["E%d" % self.n, "E%d" % (self.n + 1)])
            self.n += 2
            self.emit('enum %s { A, B = %s, C } print(%s.A + " " + %s.B + " " + %s.C + "\\n")'
                      % (e, r.randint(-5, 100), e, e, e))

    def program(self, nstmts):
        for _ in range(nstmts):
            self.stmt()
        return self.lines


def run(interp, lines, workdir):
    path = os.path.join(workdir, "case.nut")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    try:
        p = subprocess.run([interp, "case.nut"], cwd=workdir, stdin=subprocess.DEVNULL,
                           capture_output=True, timeout=10)
        return (p.stdout, p.stderr, p.returncode)
    except subprocess.TimeoutExpired:
        return (b"", b"", "timeout")


def diverges(engine, ref, lines, workdir):
    theirs = run(ref, lines, workdir)
    if theirs[2] == "timeout" or theirs[2] < 0:
        return False  # the reference crashed or hung: nothing to compare with
    return run(engine, lines, workdir) != theirs


def reduce(engine, ref, lines, workdir):
    """Drops chunks of lines, then single lines, while the divergence stays."""
    chunk = max(1, len(lines) // 2)
    while chunk >= 1:
        i = 0
        while i < len(lines):
            trial = lines[:i] + lines[i + chunk:]
            if trial and diverges(engine, ref, trial, workdir):
                lines = trial
            else:
                i += chunk
        chunk //= 2
    return lines


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--engine", required=True)
    ap.add_argument("--reference", default="")
    ap.add_argument("--seconds", type=float, default=60)
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--statements", type=int, default=25)
    ap.add_argument("--out", default=".")
    args = ap.parse_args()
    args.reference = args.reference or os.environ.get("HOLVIN_SQ_REFERENCE", "")

    if not args.reference or not os.access(args.reference, os.X_OK):
        print("SKIPPED: no reference interpreter (set --reference or HOLVIN_SQ_REFERENCE)")
        return SKIP
    if not os.access(args.engine, os.X_OK):
        print("engine not found: %s" % args.engine, file=sys.stderr)
        return 2

    seed = args.seed if args.seed is not None else int(time.time())
    end = time.monotonic() + args.seconds
    programs = 0
    with tempfile.TemporaryDirectory() as work:
        while time.monotonic() < end:
            case_seed = seed + programs
            lines = Gen(random.Random(case_seed)).program(args.statements)
            programs += 1
            if not diverges(args.engine, args.reference, lines, work):
                continue
            small = reduce(args.engine, args.reference, lines, work)
            out = os.path.join(args.out, "divergence-%d.nut" % case_seed)
            with open(out, "w") as f:
                f.write("\n".join(small) + "\n")
            ours, theirs = run(args.engine, small, work), run(args.reference, small, work)
            print("DIVERGENCE (seed %d) after %d programs, reduced to %s:" % (case_seed, programs, out))
            print("\n".join(small))
            for label, res in (("ours", ours), ("reference", theirs)):
                print("--- %s: exit %s" % (label, res[2]))
                print(res[0].decode(errors="replace") + res[1].decode(errors="replace"))
            return 1
    print("%d programs, no divergence (seeds %d..%d)" % (programs, seed, seed + programs - 1))
    return 0


if __name__ == "__main__":
    sys.exit(main())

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
        k = self.r.randint(0, 21)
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

// depth and frame replacement through return f(x)
function depth() { local n = 0; while (getstackinfos(n + 1)) n++; return n }
// the frames do not pile up: the bottom of the recursion is as deep as its top
function count(n, acc) { if (n == 0) return acc + " at depth " + depth(); return count(n - 1, acc + 1) }
print(count(200000, 0) + " " + count(1, 0) + "\n")
function even(n) { if (n == 0) return true; return odd(n - 1) }
function odd(n) { if (n == 0) return false; return even(n - 1) }
print(even(100001) + " " + odd(7) + "\n")
function viaTail() { return depth() }
function viaCall() { local d = depth(); return d }
print(viaTail() + " " + viaCall() + "\n")
function tern(c) { return c ? depth() : depth() }
function andor(c) { return c && depth() }
function paren() { return (depth()) }
function comma() { return 1, depth() }
function assign() { local a; return a = depth() }
function intry() { try { return depth() } catch (e) {} }
function incatch() { try { throw 1 } catch (e) { return depth() } }
function native() { return format("%d", depth()) }
local lam = @() depth()
print(tern(true) + " " + tern(false) + " " + andor(true) + " " + paren() + " " + comma() + " " + assign() + "\n")
print(intry() + " " + incatch() + " " + native() + " " + lam() + "\n")

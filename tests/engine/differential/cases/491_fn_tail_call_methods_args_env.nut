function depth() { local n = 0; while (getstackinfos(n + 1)) n++; return n }
class Acc {
    total = 0
    constructor(n) { total = n }
    function add(n) { if (n == 0) return this; total += n; return this.add(n - 1) }
    function addm(n) { if (n == 0) return total; total += n; return addm(n - 1) }
    function where() { return depth() }
}
local a = Acc(0)
print(a.add(100000).total + " " + a.addm(10) + " " + a.where() + "\n")
function defaults(x, y = 5) { return x + y + depth() }
function callsDefaults() { return defaults(1) }
function va(...) { return vargv.len() + depth() }
function callsVa() { return va(1, 2, 3) }
print(callsDefaults() + " " + callsVa() + "\n")
function makeCounter() {
    local n = 0
    local inc = function() { return ++n }
    return (function(f) { f(); f(); return f })(inc)
}
local c = makeCounter()
print(c() + "\n")
function captured(x) {
    local fns = []
    fns.append(@() x)
    return finish(fns, x + 1)
}
function finish(fns, y) { return fns[0]() + y }
print(captured(10) + "\n")
local env = { v = 42 }
function getv() { return v }
local bound = getv.bindenv(env)
function callsBound() { return bound() }
print(callsBound() + "\n")
function gen(n) { for (local i = 0; i < n; i++) yield i }
function makesGen() { return gen(3) }
foreach (v in makesGen()) print(v + " ")
print("\n")
function makesObj() { return Acc(7) }
print(makesObj().total + "\n")
function viaCallMethod() { return depth.call(this) }
print(viaCallMethod() + "\n")
function wrong(a, b) { return a + b }
function callsWrong() { local keep = "k"; return wrong(1) }
try { callsWrong() } catch (e) { print(e + "\n") }

function g(n) { if (n == 0) { local x = null; return x.y } return g(n - 1) }
function h() { return g(3) }
function k() { local r = h(); return r }
try { k() } catch (e) { print("caught " + e + "\n") }
k()

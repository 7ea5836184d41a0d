function sum(...) { local s = 0; foreach (v in vargv) s += v; return s }
print(sum.acall([null, 1, 2, 3]) + " " + sum.call(null, 4, 5) + " " + sum.pcall(null) + "\n")
function two(a, b) { return a - b }
print(two.acall([null, 10, 3]) + "\n")
try { two.acall([null, 1]) } catch (e) { print(e + "\n") }

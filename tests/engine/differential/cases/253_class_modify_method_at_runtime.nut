class A { function f() { return 1 } }
local a = A()
A.g <- function() { return "new" }
print(a.g() + "\n")
try { A.f = function() { return 2 } ; print(a.f() + "\n") } catch (e) { print(e + "\n") }

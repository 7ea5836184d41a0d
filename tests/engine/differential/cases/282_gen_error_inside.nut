function g() { yield 1; throw "gen-fail" }
local x = g()
print(resume x + "\n")
try { resume x } catch (e) { print("caught " + e + " " + x.getstatus() + "\n") }

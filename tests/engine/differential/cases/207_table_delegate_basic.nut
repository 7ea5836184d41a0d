local base = { greet = function() { return "hi " + name } }
local t = { name = "bob" }.setdelegate(base)
print(t.greet() + " " + (t.getdelegate() == base) + "\n")
print(("greet" in t) + " " + t.rawin("greet") + "\n")
try { print(t.rawget("greet")) } catch (e) { print(e + "\n") }

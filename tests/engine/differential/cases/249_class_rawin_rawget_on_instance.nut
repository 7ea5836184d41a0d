class A { x = 5; function f() { return 1 } }
local a = A()
print(a.rawin("x") + " " + a.rawget("x") + " " + ("f" in a) + "\n")
a.rawset("x", 7)
print(a.x + "\n")

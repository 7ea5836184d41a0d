local a = { x = "from-a" }
local b = { y = "from-b" }.setdelegate(a)
local c = {}.setdelegate(b)
print(c.x + " " + c.y + " " + ("x" in c) + " " + c.rawin("x") + "\n")
c.x = "set"
print(a.x + " " + c.rawin("x") + "\n")

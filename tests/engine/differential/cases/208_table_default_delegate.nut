local t = { a = 1, b = 2 }
print(t.len() + " " + t.rawin("a") + " " + t.rawget("b") + "\n")
t.rawset("c", 3)
print(t.c + " " + t.tostring().len() + "\n")
local cl = t.clear()
print(t.len() + "\n")
local k = { x = 1, y = 2 }.keys()
print(k.len() + "\n")

local t = {}
local w = t.weakref()
print(typeof w + " " + (w.ref() == t) + "\n")
t = null
print(w.ref() + "\n")
print((5).weakref() + " " + typeof "s".weakref() + "\n")

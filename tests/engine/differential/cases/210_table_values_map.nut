local t = { a = 1 }
local m = t.map(@(v) v * 10)
print(m.a + "\n")
local vals = { p = 3 }.values()
print(vals[0] + "\n")

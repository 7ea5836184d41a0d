print("partial output\n")
local t = {}
t.a.b = 1

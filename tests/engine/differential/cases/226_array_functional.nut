local a = [1, 2, 3, 4, 5]
local m = a.map(@(v) v * v)
local f = a.filter(@(i, v) v % 2 == 1)
local r = a.reduce(@(acc, v) acc + v)
print(m[4] + " " + f.len() + " " + r + "\n")
a.apply(@(v) v + 100)
print(a[0] + " " + a.find(103) + " " + a.find(7) + "\n")
print([].reduce(@(a, b) a + b) + "\n")

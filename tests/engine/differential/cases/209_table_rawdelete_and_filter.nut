local t = { a = 1, b = 2, c = 3 }
print(t.rawdelete("b") + " " + t.len() + "\n")
print(t.rawdelete("zz") + "\n")
local f = t.filter(@(k, v) v > 1)
foreach (k, v in f) print(k + "=" + v + "\n")

local i = 5
print(i++ + " " + i + " " + ++i + " " + i-- + " " + --i + "\n")
local t = {n = 1}
t.n++; ++t.n; print(t.n + "\n")
local a = [1.5]
a[0]++; print(a[0] + "\n")

local a = [{n = 3}, {n = 1}, {n = 2}]
a.sort(@(x, y) x.n <=> y.n)
foreach (v in a) print(v.n + " ")
print("\n")
local b = [1, 2, 3, 4, 5, 6]
b.sort(function(x, y) { return (x % 2) <=> (y % 2) || y <=> x })
foreach (v in b) print(v + " ")
print("\n")

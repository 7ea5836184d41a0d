class A { x = 1; y = 2; function f() {} static S = 3 }
local names = []
foreach (k, v in A) names.append(k)
names.sort()
foreach (n in names) print(n + " ")
print("\n")

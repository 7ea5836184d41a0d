local a = [5, 3.5, -1, 10, 0, 3]
a.sort()
foreach (v in a) print(v + " ")
print("\n")
local s = ["pear", "apple", "fig", "Banana"]
s.sort()
foreach (v in s) print(v + " ")
print("\n")

local t = { alpha = 1, beta = 2, gamma = 3, delta = 4, epsilon = 5, zeta = 6 }
local c = clone t
foreach (k, v in c) print(k + " ")
print("\n")
t.clear()
t.omega <- 1
foreach (k, v in t) print(k + " ")
print("\n")

local t = {}
foreach (k in [1.5, 2, true, false, -3.25, 1000000, 0.0]) t[k] <- typeof k
foreach (k, v in t) print(k + "=" + v + " ")
print("\n")

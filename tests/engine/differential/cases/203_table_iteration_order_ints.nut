local t = {}
foreach (k in [10, 3, 7, 100, 0, -1, 64, 33]) t[k] <- k * 2
foreach (k, v in t) print(k + ":" + v + " ")
print("\n")

local t = {}
for (local i = 0; i < 12; i++) t[i * 7] <- i
foreach (k, v in t) { if (v % 3 == 0) delete t[k] }
local s = 0
foreach (k, v in t) { print(k + " "); s += v }
print("\n" + s + " " + t.len() + "\n")

for (local i = 0; i < 3; i++) print(i)
print("\n")
local k = 0
for (; k < 3;) { k++ }
print(k + "\n")
for (local i = 0, j = 10; i < j; i += 4, j -= 1) print(i + "," + j + " ")
print("\n")
local n = 0
for (;;) { if (++n > 4) break }
print(n + "\n")

local i = 0
while (i < 5) { i++; if (i == 2) continue; if (i == 4) break; print(i + " ") }
print("\n")
local j = 10
do { print(j + " "); j -= 3 } while (j > 0)
print("\n")
do print("once\n"); while (false)

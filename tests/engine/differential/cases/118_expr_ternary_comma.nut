local x = 5
print((x > 3 ? "big" : "small") + " " + (x > 10 ? "huge" : x > 4 ? "mid" : "low") + "\n")
local a, b
for (a = 0, b = 10; a < b; a += 3, b -= 3) print(a + ":" + b + " ")
print("\n")

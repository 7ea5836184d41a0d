function fact(n) { return n <= 1 ? 1 : n * fact(n - 1) }
local function twice(x) { return fact(x) * 2 }
print(twice(5) + "\n")

function risky(n) { if (n > 1) throw "deep" + n; return n }
try {
  try { risky(5) } catch (e) { print("inner " + e + "\n"); throw "re-" + e }
} catch (e2) { print("outer " + e2 + "\n") }
local r = 0
for (local i = 0; i < 5; i++) { try { r += risky(i) } catch (e) { r += 100 } }
print(r + "\n")

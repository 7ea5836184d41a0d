local out = ""
foreach (i in [1, 2, 3, 4]) {
  try {
    if (i == 2) continue
    if (i == 4) break
    out += i
  } catch (e) {}
}
print(out + "\n")
function f() { try { return "from-try" } catch (e) { return "c" } }
print(f() + "\n")

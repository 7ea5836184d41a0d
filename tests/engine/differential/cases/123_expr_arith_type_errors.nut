local pairs = [[1, "a"], [[], 1], [{}, {}], [null, 1], [true, 1], [1, null]]
foreach (p in pairs) {
  try { print(p[0] - p[1]) } catch (e) { print(e + "\n") }
}
try { print(1 / 0) } catch (e) { print(e + "\n") }
print((1.0 / 0) + " " + (-1.0 / 0) + "\n")

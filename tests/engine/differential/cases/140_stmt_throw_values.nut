foreach (v in [1, 2.5, "s", null, [1, 2], {k = 1}, true]) {
  try { throw v } catch (e) { print(typeof e + " ") }
}
print("\n")

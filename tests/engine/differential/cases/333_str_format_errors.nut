local tests = [["%d", "x"], ["%s", 1], ["%f", "x"], ["%z", 1], ["%100d", 1], ["%1.100f", 1.0], ["%d %d", 1], ["%", 1], ["%-------------------d", 1]]
foreach (t in tests) {
  local args = [null]
  foreach (a in t) args.append(a)
  try { print(format.acall(args) + "\n") } catch (e) { print(t[0] + " -> " + e + "\n") }
}

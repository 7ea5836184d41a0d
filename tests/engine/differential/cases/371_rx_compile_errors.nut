local pats = ["a{", "a{x}", "a{1,2", "[b-a]", "[]", "(ab", "a)", @"\m", "(?x)", "a{1x", @"\maa", "[\d-z]", "*a", ""]
foreach (p in pats) {
  try { regexp(p); print(p + " ok\n") } catch (e) { print(p + " -> " + e + "\n") }
}

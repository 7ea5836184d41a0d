class R {
  n = 0
  constructor(x) { n = x }
  function _nexti(prev) { if (prev == null) return 0; if (prev + 1 < n) return prev + 1; return null }
  function _get(i) { if (typeof i == "integer") return i * 10; throw null }
}
foreach (i, v in R(4)) print(i + "=" + v + " ")
print("\n")

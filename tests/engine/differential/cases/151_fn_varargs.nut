function f(a, ...) {
  print(a + " " + vargv.len() + ":")
  foreach (v in vargv) print(" " + v)
  print("\n")
}
f(1); f(1, 2, 3); f("x", null, "z")
function g(...) { return vargv.len() }
print(g() + " " + g(1, 2) + "\n")

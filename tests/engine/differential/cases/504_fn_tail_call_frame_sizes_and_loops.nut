// returned calls between frames of different sizes, with captured locals and loops
function small(n, k) { if (n <= 0) return k(); return big(n - 1, k) }
function big(n, k) {
  local a = n, b = a * 2, c = b * 2, d = c * 2, e = d * 2, f = e * 2, g = f * 2, h = g * 2
  local i = [a, b, c, d, e, f, g, h], j = { a = a }, l = "text" + n
  local captured = @() a + k()
  if (n % 3 == 0) return small(n - 1, captured)
  return small(n - 1, k)
}
print(big(3000, @() 1) + "\n")
function inLoop(list) {
  foreach (i, v in list) {
    if (v == 3) return after(i, v)
  }
  return "none"
}
function after(i, v) { local s = getstackinfos(2); return i + ":" + v + " from " + s.func }
print(inLoop([1, 2, 3, 4]) + "\n")
function sw(x) {
  switch (x) {
    case 1: return sw(2)
    case 2: return (function(y) { return y * 10 })(x)
  }
  return -1
}
print(sw(1) + "\n")
::other <- null
class Walker {
  steps = 0
  function walk(n) { steps++; if (n == 0) return this; return other.walk2(this, n - 1) }
}
::other <- { function walk2(w, n) { return w.walk(n) } }
print(Walker().walk(100000).steps + "\n")
local gens = []
function mk(n) { if (n == 0) return gens; gens.append(@() n); return mk(n - 1) }
local total = 0
foreach (f in mk(5)) total += f()
print(total + "\n")

class V {
  x = 0
  constructor(v) { x = v }
  function _add(o) { return V(x + o.x) }
  function _sub(o) { return V(x - o.x) }
  function _mul(o) { return V(x * (typeof o == "integer" ? o : o.x)) }
  function _div(o) { return V(x / o.x) }
  function _modulo(o) { return V(x % o.x) }
  function _unm() { return V(-x) }
}
local a = V(7), b = V(2)
print((a + b).x + " " + (a - b).x + " " + (a * 3).x + " " + (a / b).x + " " + (a % b).x + " " + (-a).x + "\n")

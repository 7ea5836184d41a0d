class F {
  function _call(thisobj, a, b) { return a * b }
  function _typeof() { return "special" }
  function _tostring() { return "F!" }
}
local f = F()
print(f(6, 7) + " " + typeof f + " " + f + "\n")

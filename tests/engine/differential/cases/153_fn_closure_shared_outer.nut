function make() {
  local v = 0
  local get = function() { return v }
  local set = function(x) { v = x }
  return [get, set]
}
local p = make()
p[1](42)
print(p[0]() + "\n")

class P {
  data = null
  constructor() { data = {} }
  function _get(k) { if (k in data) return data[k]; throw null }
  function _set(k, v) { data[k] <- v * 2 }
}
local p = P()
p.x = 5
print(p.x + "\n")
try { print(p.nothing) } catch (e) { print(e + "\n") }

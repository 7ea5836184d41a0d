class A {
  v = null
  constructor() { v = [1] }
  function _cloned(orig) { v = clone orig.v; v.append(2) }
}
local a = A(), b = clone a
print(a.v.len() + " " + b.v.len() + "\n")

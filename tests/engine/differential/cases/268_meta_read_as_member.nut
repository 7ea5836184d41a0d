class A { function _tostring() { return "x" } function _add(o) { return 1 } }
local a = A()
print(typeof a._tostring + " " + a._tostring() + " " + a._add(null) + "\n")
print(("_tostring" in a) + " " + ("_add" in A) + "\n")
local t = { _get = function(k) { return "dyn" } }
print(typeof t._get + "\n")

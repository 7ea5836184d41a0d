local mt = { _add = function(o) { return this.v + o.v }, _tostring = function() { return "tbl" + v } }
local a = { v = 1 }.setdelegate(mt), b = { v = 2 }.setdelegate(mt)
print((a + b) + " " + a + "\n")

local d = { get = function(k) { return this[k] } }
local t = {}.setdelegate(d)
t.get("nope")

local a = 1
local b = null
local c = a +
  2 +
  b +
  4
print(c)

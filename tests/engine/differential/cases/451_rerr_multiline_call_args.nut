function f(x, y, z) { return x + y + z }
local t = {}
print(f(1,
  2,
  t.missing))

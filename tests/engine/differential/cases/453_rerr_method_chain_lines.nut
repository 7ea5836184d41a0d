local arr = [1, 2, 3]
local r = arr
  .map(@(x) x * 2)
  .filter(@(i, x) x > 2)
  .nosuchmethod()

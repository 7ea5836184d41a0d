local z = 0
local q = 10 %
  z

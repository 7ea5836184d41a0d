local s = "abc"
local r = s -
  1

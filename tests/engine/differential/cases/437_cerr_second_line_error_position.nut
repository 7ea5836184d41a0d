local ok = 1
local bad = (ok +
  * 2)

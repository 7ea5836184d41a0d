local a = [1, 2]
local s = a[0] +
   a[1] +
   a[5]

function id(x) { return x }
local v = id(
  id(
    id(null).x
  )
)

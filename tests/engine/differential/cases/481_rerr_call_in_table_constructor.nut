local t = {
  a = 1,
  b = null.x,
  c = 3
}

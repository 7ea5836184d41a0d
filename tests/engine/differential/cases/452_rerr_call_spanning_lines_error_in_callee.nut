function f(a,
           b) {
  local r = a
  return r.nope
}
f(1,
  2)

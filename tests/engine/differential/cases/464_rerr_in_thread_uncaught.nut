local t = newthread(function(x) {
  local y = x * 2
  return y.bad
})
t.call(4)

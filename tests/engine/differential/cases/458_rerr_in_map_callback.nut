local r = [1, 2].map(function(v) {
  return v.foo
})

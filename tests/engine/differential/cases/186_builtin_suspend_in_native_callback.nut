local t = newthread(function() {
  local a = [3, 1, 2]
  a.sort(function(x, y) { suspend(0); return x <=> y })
})
try { t.call() } catch (e) { print(e + "\n") }

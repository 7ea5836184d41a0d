local t = { f = 1 }
t.f()

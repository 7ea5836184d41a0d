local t = newthread(function(a) {
  local b = suspend(a + 1)
  local c = suspend(b * 2)
  return c + "!"
})
print(t.getstatus() + "\n")
print(t.call(1) + " " + t.getstatus() + "\n")
print(t.wakeup(10) + "\n")
print(t.wakeup("end") + " " + t.getstatus() + "\n")

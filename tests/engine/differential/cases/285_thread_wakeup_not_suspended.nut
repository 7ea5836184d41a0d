local t = newthread(function() { return 5 })
try { t.wakeup() } catch (e) { print(e + "\n") }
print(t.call() + " " + t.getstatus() + "\n")

local t = newthread(function() { suspend(1); throw "thread-err" })
print(t.call() + "\n")
try { t.wakeup() } catch (e) { print("caught " + e + "\n") }
print(t.getstatus() + "\n")

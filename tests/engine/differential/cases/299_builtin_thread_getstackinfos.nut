local t = newthread(function() { suspend(1) })
t.call()
local i = t.getstackinfos(0)
print(typeof i + "\n")

local f = file("out318.txt", "w")
try { local g = clone f } catch (e) { print(e + "\n") }
f.close()

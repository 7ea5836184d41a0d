local f = file("bad316.nut", "w")
foreach (c in "local = 1") f.writen(c, 'b')
f.close()
try { loadfile("bad316.nut") } catch (e) { print("caught " + e + "\n") }
try { loadfile("bad316.nut", true) } catch (e) { print("caught " + e + "\n") }

local f = file("mod314.nut", "w")
foreach (c in "return 6 * 7") f.writen(c, 'b')
f.close()
print(dofile("mod314.nut") + " " + loadfile("mod314.nut")() + "\n")
try { dofile("missing314.nut") } catch (e) { print(e + "\n") }

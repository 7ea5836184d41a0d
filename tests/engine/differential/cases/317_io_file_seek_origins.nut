local f = file("out317.txt", "w+")
foreach (c in "0123456789") f.writen(c, 'b')
f.seek(3); print(f.readn('b').tochar())
f.seek(2, 'c'); print(f.readn('b').tochar())
f.seek(-1, 'e'); print(f.readn('b').tochar())
print(" " + f.tell() + " " + f.eos() + "\n")
try { f.seek(0, 'z') } catch (e) { print(e + "\n") }
f.close()

local f = file("out310.bin", "wb")
f.writen(0x41, 'b'); f.writen(0x4243, 'w'); f.writen(7, 'i')
print(f.len() + " " + f.tell() + "\n")
f.close()
f = file("out310.bin", "rb")
print(f.len() + " " + f.readn('b') + " " + f.readn('w') + " " + f.readn('i') + " " + f.eos() + "\n")
try { f.readn('b') } catch (e) { print(e + "\n") }
f.close()
try { f.readn('b') } catch (e) { print(e + "\n") }

local b = blob()
b.writen(0x1122334455667788, 'l')
b.writen(-2, 'i'); b.writen(-3, 's'); b.writen(0xFFFF, 'w'); b.writen(-4, 'c'); b.writen(200, 'b')
b.writen(1.5, 'f'); b.writen(2.25, 'd')
print(b.len() + " " + b.tell() + " " + b.eos() + "\n")
b.seek(0)
foreach (f in ['l', 'i', 's', 'w', 'c', 'b', 'f', 'd']) print(b.readn(f) + " ")
print("\n" + b.eos() + "\n")
try { b.readn('i') } catch (e) { print(e + "\n") }
try { b.readn('q') } catch (e) { print(e + "\n") }
try { b.writen(1, 'q') } catch (e) { print(e + "\n") }

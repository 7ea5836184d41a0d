local a = blob(0)
for (local i = 0; i < 6; i++) a.writen(i * 3, 'b')
a.seek(2)
local part = a.readblob(3)
print(part.len() + " " + part[0] + " " + part[2] + " " + a.tell() + "\n")
local rest = a.readblob(100)
print(rest.len() + "\n")
try { a.readblob(1) } catch (e) { print(e + "\n") }
local c = blob(0)
print(c.writeblob(part) + " " + c.len() + "\n")
try { c.writeblob({}) } catch (e) { print(e + "\n") }

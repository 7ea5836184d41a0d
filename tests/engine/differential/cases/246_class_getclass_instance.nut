class A {}
local a = A()
print((a.getclass() == A) + " " + (typeof a.getclass()) + " " + (a instanceof A) + "\n")
local cl = clone a
print((cl.getclass() == A) + " " + (cl == a) + "\n")

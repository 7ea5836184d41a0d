class A {}
local a = A()
local holder = { r = a.weakref() }
print((holder.r.ref() == a) + "\n")
a = null
print((holder.r.ref() == null) + "\n")

class A { _tostring = "field" }
local a = A()
print(a._tostring + " " + (a.tostring().len() > 0) + "\n")

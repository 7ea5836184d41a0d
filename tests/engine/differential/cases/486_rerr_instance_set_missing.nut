class A { a = 1 }
local i = A()
i.b = 2

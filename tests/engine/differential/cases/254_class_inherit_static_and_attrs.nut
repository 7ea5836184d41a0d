class A { static S = "s"; v = 1 }
class B extends A { w = 2 }
local b = B()
print(B.S + " " + b.v + " " + b.w + "\n")

class A { function who() { return "A" } function hello() { return "hello from " + who() } }
class B extends A { function who() { return "B/" + base.who() } }
local b = B()
print(b.hello() + " " + (B.getbase() == A) + " " + (A.getbase()) + "\n")

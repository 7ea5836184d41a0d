class A { function _tostring() { return "A-obj" } function _add(o) { return 100 } }
class B extends A {}
print(B() + " " + (B() + 1) + "\n")

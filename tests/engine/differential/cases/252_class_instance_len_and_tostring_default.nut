class A { function _tostring() { return "I am A" } }
print(A().tostring() + " " + ("" + A()) + "\n")

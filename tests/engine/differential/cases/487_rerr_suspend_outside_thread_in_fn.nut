function f() { return suspend(1) }
print("r=" + f() + "\n")

function f(x) { print("f" + x + " "); return x }
print((f(0) && f(1)) + "\n")
print((f(1) && f(2)) + "\n")
print((f(0) || f(3)) + "\n")
print((f(4) || f(5)) + "\n")
print((!f(0)) + " " + (!f(6)) + "\n")

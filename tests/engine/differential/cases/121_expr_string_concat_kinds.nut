print("i" + 1 + " f" + 1.5 + " b" + true + " n" + null + "\n")
print(1 + "s" + "\n")
print(1.25 + "s" + 2 + "\n")
local t = {}
print(("t" + 1 + 2) + " " + (1 + 2 + "t") + "\n")

local a = [1]
local b = a
b.append(2)
print(a.len() + " " + (a == b) + " " + (a == clone a) + "\n")

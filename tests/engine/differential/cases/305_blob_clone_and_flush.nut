local a = blob(2)
a[0] = 9
local b = clone a
b[0] = 1
print(a[0] + " " + b[0] + " " + a.flush() + "\n")

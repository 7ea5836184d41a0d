class A { arr = []; t = null; constructor() { t = {} } }
local x = A(), y = A()
x.arr.append(1)
x.t.k <- 1
print(y.arr.len() + " " + ("k" in y.t) + "\n")

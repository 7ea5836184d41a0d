class A { a = 1 }
A.b <- 2
local i = A()
print(i.a + " " + i.b + "\n")
try { A.c <- 3 } catch (e) { print(e + "\n") }
try { i.d <- 4 } catch (e) { print(e + "\n") }

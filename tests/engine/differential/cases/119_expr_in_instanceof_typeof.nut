class A {} class B extends A {}
local t = {k = 1}, arr = [10, 20]
print(("k" in t) + " " + ("z" in t) + " " + (1 in arr) + " " + (5 in arr) + "\n")
print((B() instanceof A) + " " + (A() instanceof B) + " " + typeof typeof 1 + "\n")
print(("len" in "abc") + "\n")

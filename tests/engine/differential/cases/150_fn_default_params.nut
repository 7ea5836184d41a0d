function f(a, b = 2, c = "x") { return a + ":" + b + ":" + c }
print(f(1) + " " + f(1, 5) + " " + f(1, 5, 6) + "\n")
try { f() } catch (e) { print(e + "\n") }
try { f(1, 2, 3, 4) } catch (e) { print(e + "\n") }

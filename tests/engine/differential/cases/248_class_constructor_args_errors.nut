class A { constructor(x) {} }
try { A() } catch (e) { print(e + "\n") }
class B {}
try { B(1) } catch (e) { print(e + "\n") }
print(typeof B() + "\n")

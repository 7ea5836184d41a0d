class A { function _get(k) { throw "custom " + k } }
try { print(A().zz) } catch (e) { print(e + "\n") }
class B { function _get(k) { return k.len() } }
print(B().abcd + "\n")

class A { name = null; constructor(n) { name = "A:" + n } }
class B extends A { constructor(n) { base.constructor(n + "!") } }
print(B("x").name + "\n")

class Bank {
  banks = null
  constructor() { banks = [0x10, 0x20, 0x30] }
  function each() { foreach (i, b in banks) yield i + ":" + b }
}
foreach (s in Bank().each()) print(s + " ")
print("\n")

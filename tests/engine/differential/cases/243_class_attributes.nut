class A </ tag = "cls" /> {
  </ role = "field", n = 1 /> v = 1
  </ role = "method" /> function m() {}
}
print(A.getattributes(null).tag + " " + A.getattributes("v").role + " " + A.getattributes("m").role + "\n")
A.setattributes("v", { role = "changed" })
print(A.getattributes("v").role + "\n")
try { A.getattributes("nope") } catch (e) { print(e + "\n") }

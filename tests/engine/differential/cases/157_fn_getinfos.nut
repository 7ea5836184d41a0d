function f(a, b = 1, ...) { }
local i = f.getinfos()
print(i.name + " " + i.parameters.len() + " " + i.varargs + " " + i.defparams.len() + " " + i.src + "\n")
foreach (p in i.parameters) print(p + " ")
print("\n" + print.getinfos().native + " " + print.getinfos().name + "\n")

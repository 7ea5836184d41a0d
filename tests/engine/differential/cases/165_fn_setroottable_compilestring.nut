local f = compilestring("return 1 + 2")
print(f() + "\n")
local g = compilestring("return this.v * 2", "chunk")
print(g.call({v = 21}) + "\n")
try { compilestring("return +") } catch (e) { print(e + "\n") }

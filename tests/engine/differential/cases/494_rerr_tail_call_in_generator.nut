function fail(x) { local t = {}; return t[x] }
function g() { yield 1; return fail("gen") }
local it = g()
resume it
print("resumed\n")
resume it

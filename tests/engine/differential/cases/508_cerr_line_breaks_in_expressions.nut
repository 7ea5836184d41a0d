// what a line break in the middle of an expression means
local f = function(s) { return "called with " + s }
local r = f
("next line")
print(r + "\n")
foreach (src in ["local a = [1]\nlocal x = a\n[0]", "local t = {}\nt.x <- 1\n[2].len()", "local t = { [1] = 2\n [3] = 4 }",
                 "local i = 1\nlocal j = i\n++i\nreturn i + j", "local t = { [1] = 2,\n [3] = 4 }\nreturn t.len()",
                 "local a = [1,\n[2]]\nreturn a.len()", "return\n(5)", "local s = \"x\"\n.len()\nreturn s"]) {
  try { print(compilestring(src, "snippet")() + "\n") } catch (e) { print(e + "\n") }
}

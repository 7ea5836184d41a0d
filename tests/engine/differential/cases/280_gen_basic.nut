function gen(n) { for (local i = 0; i < n; i++) yield i * 2; return "done" }
local g = gen(3)
print(resume g + " " + resume g + " " + resume g + " " + g.getstatus() + "\n")
print(resume g + " " + g.getstatus() + "\n")
try { resume g } catch (e) { print(e + "\n") }

x <- "root-x"
local env = { x = "env-x" }
function show() { return x }
print(show() + " " + show.bindenv(env)() + "\n")
local t = { x = "t-x", show = show }
print(t.show() + "\n")
print(::x + "\n")

local function helper(x) { return x * 2 }
function outer() { return helper(21) }
print(outer() + " " + typeof helper + "\n")
function ns::f() {}

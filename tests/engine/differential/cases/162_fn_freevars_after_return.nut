function outer() {
  local a = 1, b = 2
  local f = function() { a += 10; return a + b }
  a = 5
  return f
}
local f = outer()
print(f() + " " + f() + "\n")

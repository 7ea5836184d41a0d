function f() { return }
function g() { return 1, 2 }
print(f() + " " + g() + "\n")
return 7

function counter() { local n = 0; return function() { return ++n } }
local c1 = counter(), c2 = counter()
print(c1() + " " + c1() + " " + c2() + " " + c1() + "\n")
local fs = []
for (local i = 0; i < 3; i++) fs.append(function() { return i })
foreach (f in fs) print(f() + " ")
print("\n")

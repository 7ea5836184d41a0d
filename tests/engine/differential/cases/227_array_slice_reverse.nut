local a = [0, 1, 2, 3, 4, 5]
local s = a.slice(1, 4)
print(s.len() + " " + s[0] + "\n")
print(a.slice(-2).len() + " " + a.slice(2, -1).len() + "\n")
try { a.slice(4, 2) } catch (e) { print(e + "\n") }
a.reverse()
print(a[0] + " " + a[5] + "\n")

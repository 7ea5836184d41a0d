local t = { a = 1, ["b"] = 2, [3] = "three", "c": 4, d = function() { return 5 } }
print(t.a + " " + t.b + " " + t[3] + " " + t.c + " " + t.d() + "\n")
local j = { "x": 1, "y": [1, 2] }
print(j.x + " " + j.y.len() + "\n")

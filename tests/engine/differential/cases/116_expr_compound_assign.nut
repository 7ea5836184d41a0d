local a = 10
a += 5; print(a + " ")
a -= 3; print(a + " ")
a *= 2; print(a + " ")
a /= 4; print(a + " ")
a %= 4; print(a + "\n")
local s = "x"; s += 1; s += 2.5; s += null; print(s + "\n")
local t = {v = 1}; t.v += 10; t.v *= 3; print(t.v + "\n")
local arr = [1, 2]; arr[1] -= 5; arr[0] <<= 1; print(arr[0] + " " + arr[1] + "\n")

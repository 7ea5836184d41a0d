local t = {a = 1, b = 2}
print((delete t.a) + " " + ("a" in t) + "\n")
local c = clone t
c.b = 99
print(t.b + " " + c.b + "\n")
local arr = [[1], [2]]
local arr2 = clone arr
arr2[0].append(5)
print(arr[0].len() + " " + (arr == arr2) + "\n")

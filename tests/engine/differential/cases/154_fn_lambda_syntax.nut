local sq = @(x) x * x
local add = @(a, b = 1) a + b
print(sq(7) + " " + add(2) + " " + add(2, 3) + "\n")
local arr = [5, 3, 9]
arr.sort(@(a, b) b <=> a)
print(arr[0] + " " + arr[2] + "\n")

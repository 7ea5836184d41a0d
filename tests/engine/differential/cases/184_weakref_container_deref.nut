local target = { name = "t" }
local arr = [target.weakref()]
local tbl = { w = target.weakref() }
print(typeof arr[0] + " " + typeof tbl.w + " " + arr[0].name + "\n")
foreach (v in arr) print(typeof v + "\n")
foreach (k, v in tbl) print(k + " " + typeof v + "\n")

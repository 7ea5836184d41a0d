local r = regexp("a")
local s = "banana"
foreach (start in [0, 1, 2, 4, 5, 6]) { local m = r.search(s, start); print(start + ":" + (m ? m.begin : "none") + " ") }
print("\n")
local c = regexp("(n)(a)").capture(s, 3)
foreach (x in c) print(x.begin + "-" + x.end + " ")
print("\n")

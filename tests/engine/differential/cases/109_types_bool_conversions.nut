local vals = [0, 1, -1, 0.0, 0.5, "", "0", null, [], {}]
foreach (v in vals) print((v ? "T" : "F"))
print("\n" + true.tointeger() + " " + false.tofloat() + " " + true.tostring() + "\n")

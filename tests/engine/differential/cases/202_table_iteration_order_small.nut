local t = { one = 1, two = 2, three = 3, four = 4, five = 5 }
foreach (k, v in t) print(k + "=" + v + " ")
print("\n")

local vals = [1.0/3, 10.0/4, 1e15, 1e16, 1e-5, 1e-4, 255.0, 0.5, 100000.0, 1000000.0, 1e7]
foreach (v in vals) print(v.tostring() + " ")
print("\n")

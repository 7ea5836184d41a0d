local vals = [0.1, 1.0, 100.0, 1e10, 1.5e-7, 3.14159265, 2.0/3, -0.0, 1e38, 123456789.0]
foreach (v in vals) print(v + "\n")

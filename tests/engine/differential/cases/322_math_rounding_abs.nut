foreach (x in [2.5, -2.5, 0.1, -0.1, 7, 1e10]) print(floor(x) + "/" + ceil(x) + "/" + fabs(x) + " ")
print("\n" + abs(-7) + " " + abs(7) + " " + abs(-7.9) + " " + abs(0x100000005) + " " + abs(-0x80000000) + "\n")
print(typeof floor(1) + " " + typeof abs(1.5) + "\n")

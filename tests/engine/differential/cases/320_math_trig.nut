foreach (x in [0, 0.5, 1, -1, PI / 2, PI]) print(format("%.5f %.5f %.5f\n", sin(x), cos(x), tan(x)))
print(asin(1) + " " + acos(0) + " " + atan(1) + " " + atan2(1, -1) + " " + atan2(-0.0, -1) + "\n")

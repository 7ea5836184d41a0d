print(1 + 1.5 + " " + (3 / 2) + " " + (3 / 2.0) + " " + (3.0 * 2) + "\n")
print(typeof (1 + 1.0) + " " + typeof (2 * 2) + " " + typeof (1.0 - 1) + "\n")
print((10 / 3.0).tointeger() + " " + (-10 / 3.0).tointeger() + "\n")

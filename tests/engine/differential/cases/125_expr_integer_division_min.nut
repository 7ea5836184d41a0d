local m = -0x7fffffffffffffff - 1
print(m + " " + (m / 2) + " " + (m % 7) + "\n")
print((5 / 3) + " " + (-5 / 3) + " " + (5 % -3) + " " + (-5 % -3) + "\n")

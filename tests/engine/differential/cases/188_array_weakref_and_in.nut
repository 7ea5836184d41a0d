local a = [1, null, 3]
print((0 in a) + " " + (1 in a) + " " + (3 in a) + " " + (-1 in a) + "\n")

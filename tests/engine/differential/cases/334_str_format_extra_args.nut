print(format("%d\n", 1, 2, 3))
print(format("%s %s\n", "a", "b", "c"))
print(format("%c%c\n", 72, 105))

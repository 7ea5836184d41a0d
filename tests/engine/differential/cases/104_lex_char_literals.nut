local c = 'Z'
print(c + " " + typeof c + " " + ('z' - 'a') + " " + '\t' + " " + '\'' + "\n")
print(format("%c%c%c\n", 'a', 'b', 'c'))

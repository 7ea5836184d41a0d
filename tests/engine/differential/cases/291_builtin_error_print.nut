error("to stderr\n")
print("to stdout\n")
error("mixed " + 1 + "\n")

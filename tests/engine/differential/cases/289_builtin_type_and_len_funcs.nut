print(type(1) + " " + type("s") + " " + type(null) + " " + type([]) + "\n")
print(getroottable() == ::getroottable())
print("\n" + (getconsttable() != null) + "\n")

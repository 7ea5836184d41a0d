print("42".tointeger() + " " + "0x1F".tointeger() + " " + "3.5".tofloat() + " " + "12".tofloat() + "\n")
print("-7".tointeger() + " " + "1e3".tofloat() + " " + "  5".tointeger() + "\n")
try { print("abc".tointeger()) } catch (e) { print(e + "\n") }
try { print("1.5x".tofloat()) } catch (e) { print(e + "\n") }
print("17".tointeger(8) + " " + "ff".tointeger(16) + "\n")

local s = "hello"
print(s[-1] + " " + s[-5] + "\n")
try { print(s[-6]) } catch (e) { print(e + "\n") }

local b = blob(10)
print(b.seek(4) + " " + b.tell() + " " + b.seek(2, 'c') + " " + b.tell() + "\n")
print(b.seek(-3, 'e') + " " + b.tell() + " " + b.seek(0, 'b') + " " + b.tell() + "\n")
print(b.seek(11) + " " + b.seek(-1) + " " + b.seek(1, 'e') + " " + b.tell() + "\n")
try { b.seek(0, 'x') } catch (e) { print(e + "\n") }

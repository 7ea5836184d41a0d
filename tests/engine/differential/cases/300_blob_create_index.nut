local b = blob(4)
print(b.len() + " " + b[0] + " " + typeof b + " " + (b instanceof blob) + " " + (b instanceof stream) + "\n")
b[0] = 255; b[1] = 256 + 7; b[3] = -1
foreach (i, v in b) print(i + ":" + v + " ")
print("\n")
try { b[4] = 1 } catch (e) { print(e + "\n") }
try { print(b[-1]) } catch (e) { print(e + "\n") }
try { blob(-1) } catch (e) { print(e + "\n") }

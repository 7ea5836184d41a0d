local a = [3, "a", 1]
try { a.sort() } catch (e) { print(e + "\n") }

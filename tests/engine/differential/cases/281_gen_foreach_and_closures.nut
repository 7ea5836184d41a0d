function words() { foreach (w in ["a", "bb", "ccc"]) yield w }
foreach (w in words()) print(w.len())
print("\n")
function counter() { local n = 0; while (true) { n++; yield n * 10 } }
local g = counter()
local f1 = resume g, f2 = resume g
print(f1 + " " + f2 + "\n")

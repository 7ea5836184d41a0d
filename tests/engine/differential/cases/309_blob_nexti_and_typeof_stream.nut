local b = blob(3)
local n = null
local keys = []
while ((n = b._nexti(n)) != null) keys.append(n)
print(keys.len() + " " + typeof stream + "\n")

function named() { return callee().getinfos().name }
print(named() + "\n")
local anon = function() { return callee().getinfos().name }
print(anon() + "\n")

print("before\n")
local r = suspend("top")
print("after " + r + "\n")

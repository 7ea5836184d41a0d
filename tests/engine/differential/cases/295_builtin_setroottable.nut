local old = getroottable()
local newroot = { print = print, marker = "new" }
setroottable(newroot)
print(::marker + "\n")
setroottable(old)
print(("marker" in getroottable()) + "\n")

writeclosuretofile("clo315.cnut", function(a) { return "serialized " + a })
local g = loadfile("clo315.cnut")
print(g(5) + "\n")

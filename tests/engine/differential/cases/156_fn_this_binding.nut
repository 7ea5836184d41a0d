local t = { name = "T", who = function() { return this.name } }
print(t.who() + "\n")
local f = t.who
local other = { name = "O" }
print(f.call(other) + " " + f.acall([other]) + " " + f.pcall(other) + "\n")
local bound = f.bindenv(other)
print(bound() + "\n")

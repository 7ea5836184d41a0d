local r = regexp(@"\w+")
local s = "mapper 66 reads  prg_rom"
local pos = 0, m
while (m = r.search(s, pos)) { print("<" + s.slice(m.begin, m.end) + ">"); pos = m.end }
print("\n")

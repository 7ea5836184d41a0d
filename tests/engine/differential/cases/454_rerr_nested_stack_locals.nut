function level3(t) { local inner = "v"; return t.x.y }
function level2(n) { local arr = [n]; local r = level3({ x = null }); return r }
function level1() { local s = "str", f = 1.5; local r = level2(7); return r }
level1()

function level3(t) { local inner = "v"; return t.x.y }
function level2(n) { local arr = [n]; return level3({ x = null }) }
function level1() { local s = "str", f = 1.5; return level2(7) }
level1()

// what a debug hook hears: calls, returns, returned calls, generators, errors
local events = []
function hook(type, src, line, name) { events.append(type.tochar() + line + ":" + name) }
function add(a, b)
{
  local s = a + b
  return s
}
function viaReturn(x) { return add(x, 1) }
function gen(n) {
  for (local i = 0; i < n; i++)
    yield i
}
function fails(x) {
  local t = {}
  return t[x]
}
function catches() {
  try {
    return fails("k")
  } catch (e) {
    return "caught"
  }
}
class Obj { v = 1; constructor(x) { v = x } function get() { return v } }
setdebughook(hook)
add(1, 2)
viaReturn(5)
foreach (v in gen(2)) {}
catches()
Obj(3).get()
;[3, 1, 2].sort(@(a, b) a <=> b)
print("x".len() + "\n")
setdebughook(null)
foreach (e in events) print(e + " ")
print("\n")
events.clear()
setdebughook(function(t, s, l, n) { events.append(t.tochar() + n); if (n == "add") setdebughook(null) })
add(1, 1)
viaReturn(2)
print(events.len() + "\n")
foreach (e in events) print(e + " ")
print("\n")
setdebughook(hook)
events.clear()
fails("uncaught")

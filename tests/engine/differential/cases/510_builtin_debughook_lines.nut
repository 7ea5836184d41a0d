// call and return lines of functions laid out in different ways
local events = []
function hook(type, src, line, name) { events.append(type.tochar() + line + (name ? name : "-")) }
function a(x,
           y = 2)
{

  local z = x + y

  return z
}
function b() {
  if (a(1) > 2)
    return "big"
  return "small"
}
local lam = @(v)
  v * 2
class K {
  function m()
  {
    return [1, 2].map(@(v) v + 1)
  }
  function n() { }
}
function noReturn(x) {
  local y = x
}
function gen() {
  local i = 0
  while (i < 2) {
    yield i++
  }
}
setdebughook(hook)
b()
lam(3)
K().m()
K().n()
noReturn(1)
local g = gen()
resume g
resume g
resume g
try { resume g } catch (e) {}
setdebughook(null)
foreach (e in events) print(e + " ")
print("\n")

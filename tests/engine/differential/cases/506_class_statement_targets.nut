// where a class statement may put its class, and what it refuses
function declare() {
  class ::RootCls { v = 1 }
  local holder = { inner = {} }
  class holder.inner.Deep { w = 2 }
  return holder
}
local h = declare()
print(RootCls().v + " " + h.inner.Deep().w + " " + ("RootCls" in getroottable()) + "\n")
::ns <- { sub = {} }
class ns.sub.Thing { function name() { return "thing" } }
class ::ns.Other { }
print(ns.sub.Thing().name() + " " + ("Other" in ns) + "\n")
local src = ["local x = 1; class x {}", "function f() { local y = 1; return function() { class y {} } }",
             "local z = {}; class z.Member {}", "class ::z {}", "class this {}", "class x() {}", "class ::5 {}",
             "class a.5 {}", "class a. {}"]
foreach (s in src) {
  try { compilestring(s, "snippet"); print("ok: " + s + "\n") } catch (e) { print(s + " -> " + e + "\n") }
}

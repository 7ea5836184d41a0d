// bare names: this, its delegates and default methods, then the root table with its own
print(typeof tostring + " " + typeof len + " " + (len() == getroottable().len()) + "\n")
print(rawin("print") + " " + rawin("nothere") + " " + (typeof getdelegate()) + "\n")
function kinds() { return typeof tostring + " " + typeof rawin }
foreach (self in [[1, 2], "str", 5, 1.5, true, kinds, { a = 1 }]) {
    print(typeof self + ": " + kinds.call(self) + "\n")
}
function selfLen() { return len() }
print(selfLen.call([1, 2, 3]) + " " + selfLen.call("abcd") + " " + selfLen.call({ x = 1 }) + "\n")
function selfRawin() { return rawin("x") }
try { print(selfRawin.call([1]) + "\n") } catch (e) { print("caught " + e + "\n") }
class Guarded {
    known = 7
    function _get(k) { if (k == "virtual") return "v"; throw null }
    function describe() { return typeof getclass() + " " + virtual + " " + known + " " + typeof rawin }
    function missing() { return nothing_here }
}
local g = Guarded()
print(g.describe() + " " + typeof g.getclass() + " " + typeof g.tostring + "\n")
try { g.missing() } catch (e) { print("caught " + e + "\n") }
try { print(g.absent) } catch (e) { print("caught " + e + "\n") }
local proto = { function _get(k) { if (k == "dyn") return 42; throw null } }
local obj = { function peek() { return dyn + " " + typeof len + " " + typeof rawget } }.setdelegate(proto)
print(obj.peek() + "\n")
getroottable().setdelegate({ fromRootDelegate = "rd" })
function viaRoot() { return fromRootDelegate }
print(viaRoot() + " " + viaRoot.call([]) + " " + ::fromRootDelegate + "\n")
print(g.describe() + "\n")
function unknown() { return not_defined_anywhere }
unknown.call(g)

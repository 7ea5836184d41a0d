// changing a class once it has instances
class K { a = 1; function m() { return "m" } }
local k = K();
K.rawset("a", 10);
print(K().a + " " + k.a + "\n");
K.rawset("m", function() { return "new m" });
print(k.m() + "\n");
K.newmember("s", 9, null, true);
print(K.s + "\n");
K.rawset("f", @() "added");
print(k.f() + "\n");
try { K.b <- 2 } catch (e) { print("caught " + e + "\n") }
try { K.rawnewmember("c", 3) } catch (e) { print("caught " + e + "\n") }
try { K.newmember("d", 3) } catch (e) { print("caught " + e + "\n") }
try { K.a = 5; print(K().a + "\n") } catch (e) { print("caught " + e + "\n") }
print(K.rawin("b") + " " + K.rawin("s") + "\n")

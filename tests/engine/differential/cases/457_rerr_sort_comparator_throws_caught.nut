local a = [3, 1, 2]
try { a.sort(function(x, y) { throw "cmp-fail" }) } catch (e) { print("caught " + e + "\n") }
try { a.sort(@(x, y) "notint") } catch (e) { print("caught " + e + "\n") }
foreach (v in a) print(v + " ")
print("\n")

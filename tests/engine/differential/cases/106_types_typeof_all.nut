class A {}
local vals = [1, 1.5, "s", null, true, [], {}, function(){}, A, A(), print, ::getroottable().weakref()]
foreach (v in vals) print(typeof v + " ")
print("\n" + typeof (function(){ yield 1 })() + " " + typeof newthread(function(){}) + "\n")

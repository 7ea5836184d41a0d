// which foreach locals a call stack lists depends on the container expression
function names() {
  local info = getstackinfos(2), out = [];
  foreach (k, v in info.locals) out.append(k);
  out.sort();
  local s = "";
  foreach (n in out) s += n + " ";
  return s;
}
local arr = [1]
foreach (v in arr) print("local: " + names() + "\n")
foreach (v in [1]) print("literal: " + names() + "\n")
foreach (v in (arr)) print("parens: " + names() + "\n")
function outer() { return function() { foreach (v in arr) print("outer: " + names() + "\n") } }
outer()()
function self() { foreach (k, v in this) if (k == "a") print("this: " + names() + "\n") }
self.call({ a = 1 })
local t = { a = [1] }
foreach (v in t.a) print("field: " + names() + "\n")
function gen() { yield 1 }
local g = gen()
foreach (v in g) print("generator: " + names() + "\n")
function deep(list) { foreach (x in list) { local boom = null; boom.fail } }
deep([5])

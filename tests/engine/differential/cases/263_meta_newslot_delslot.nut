local log = []
local d = {
  _newslot = function(k, v) { log.append("new " + k); rawset(k, v) }
  _delslot = function(k) { log.append("del " + k); rawdelete(k) }
}
local t = {}.setdelegate(d)
t.a <- 1
delete t.a
foreach (l in log) print(l + "\n")

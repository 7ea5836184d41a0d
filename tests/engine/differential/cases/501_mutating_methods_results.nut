// what the mutating methods give back
local a = [3, 1, 2];
foreach (name, f in { append = @() a.append(4), push = @() a.push(5), extend = @() a.extend([6]), insert = @() a.insert(0, 0),
                      reverse = @() a.reverse(), sort = @() a.sort(), resize = @() a.resize(8), clear = @() (clone a).clear(),
                      apply = @() a.apply(@(v) v), remove = @() a.remove(0), pop = @() a.pop() }) {
  local r = f();
  print(name + ": " + typeof r + (r == a ? " (the array)" : "") + "\n");
}
local t = { x = 1 };
foreach (name, f in { rawset = @() t.rawset("y", 2), clear = @() (clone t).clear(), setdelegate = @() t.setdelegate(null),
                      rawdelete = @() t.rawdelete("y"), rawget = @() t.rawget("x") }) {
  local r = f();
  print(name + ": " + typeof r + (r == t ? " (the table)" : "") + "\n");
}
local b = blob(4);
foreach (name, f in { writen = @() b.writen(1, 'b'), seek = @() b.seek(0), resize = @() b.resize(8), swap2 = @() b.swap2(),
                      swap4 = @() b.swap4(), writeblob = @() b.writeblob(blob(1)), flush = @() b.flush() }) {
  local r = f();
  print("blob " + name + ": " + typeof r + (r == b ? " (the blob)" : "") + "\n");
}

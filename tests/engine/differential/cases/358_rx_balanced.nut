local r = regexp("\\m()")
print("subexp " + r.subexpcount() + "\n")
foreach (s in ["f(a(b)c)d", "f(a", "x)y"]) {
  local m = r.search(s)
  print(r.match(s) + " " + (m ? m.begin + "-" + m.end : "none"))
  local c = r.capture(s)
  if (c) foreach (x in c) print(" [" + x.begin + "," + x.end + "]")
  print("\n")
}

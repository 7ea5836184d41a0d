local r = regexp("^[0-9]+")
print("subexp " + r.subexpcount() + "\n")
foreach (s in ["123abc", "abc123"]) {
  local m = r.search(s)
  print(r.match(s) + " " + (m ? m.begin + "-" + m.end : "none"))
  local c = r.capture(s)
  if (c) foreach (x in c) print(" [" + x.begin + "," + x.end + "]")
  print("\n")
}

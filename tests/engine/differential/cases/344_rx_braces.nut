local r = regexp("a{2,3}")
print("subexp " + r.subexpcount() + "\n")
foreach (s in ["a", "aa", "aaaa", "baaab"]) {
  local m = r.search(s)
  print(r.match(s) + " " + (m ? m.begin + "-" + m.end : "none"))
  local c = r.capture(s)
  if (c) foreach (x in c) print(" [" + x.begin + "," + x.end + "]")
  print("\n")
}

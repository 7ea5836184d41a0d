local r = regexp("(ab|cd)+e")
print("subexp " + r.subexpcount() + "\n")
foreach (s in ["abcde", "cdabe", "ae"]) {
  local m = r.search(s)
  print(r.match(s) + " " + (m ? m.begin + "-" + m.end : "none"))
  local c = r.capture(s)
  if (c) foreach (x in c) print(" [" + x.begin + "," + x.end + "]")
  print("\n")
}

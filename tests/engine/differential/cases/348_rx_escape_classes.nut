local r = regexp("\\d+\\s\\w+")
print("subexp " + r.subexpcount() + "\n")
foreach (s in ["12 ab", "x 34 cd_e!", "nope"]) {
  local m = r.search(s)
  print(r.match(s) + " " + (m ? m.begin + "-" + m.end : "none"))
  local c = r.capture(s)
  if (c) foreach (x in c) print(" [" + x.begin + "," + x.end + "]")
  print("\n")
}

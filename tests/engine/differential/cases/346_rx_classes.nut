local r = regexp("[a-c]+[0-9]")
print("subexp " + r.subexpcount() + "\n")
foreach (s in ["abc1", "zzz", "cab9x", "1a"]) {
  local m = r.search(s)
  print(r.match(s) + " " + (m ? m.begin + "-" + m.end : "none"))
  local c = r.capture(s)
  if (c) foreach (x in c) print(" [" + x.begin + "," + x.end + "]")
  print("\n")
}

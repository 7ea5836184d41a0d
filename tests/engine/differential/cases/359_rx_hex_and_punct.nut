local r = regexp("0x\\x+\\p")
print("subexp " + r.subexpcount() + "\n")
foreach (s in ["0x1F;", "0xZZ;", "val 0xabc!"]) {
  local m = r.search(s)
  print(r.match(s) + " " + (m ? m.begin + "-" + m.end : "none"))
  local c = r.capture(s)
  if (c) foreach (x in c) print(" [" + x.begin + "," + x.end + "]")
  print("\n")
}

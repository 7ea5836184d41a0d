local r = regexp("a\\tb\\nc")
print("subexp " + r.subexpcount() + "\n")
foreach (s in ["a\tb\nc", "atbnc"]) {
  local m = r.search(s)
  print(r.match(s) + " " + (m ? m.begin + "-" + m.end : "none"))
  local c = r.capture(s)
  if (c) foreach (x in c) print(" [" + x.begin + "," + x.end + "]")
  print("\n")
}

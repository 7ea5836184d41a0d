local r = regexp("(a)|(b)")
foreach (s in ["a", "b", "c"]) {
  local c = r.capture(s)
  if (c == null) { print("none\n"); continue }
  foreach (x in c) print(x.begin + "-" + x.end + " ")
  print("\n")
}

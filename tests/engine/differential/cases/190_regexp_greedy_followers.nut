local cases = [["a+b+", "aaabbb"], ["x*y*z", "xxyyz"], ["(a|b)*c", "ababc"], ["a?a?a", "aa"], [@"\d+\.\d+", "v12.345x"], ["[0-9]+$", "abc123"]]
foreach (c in cases) {
  local m = regexp(c[0]).search(c[1])
  print(c[0] + " " + (m ? m.begin + "-" + m.end : "none") + "\n")
}

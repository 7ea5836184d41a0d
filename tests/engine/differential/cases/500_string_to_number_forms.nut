// numbers read from strings: float notation, bases, prefixes and trailing text
foreach (s in ["0", "-12", "0x1f", "0X1F", "0x1e", "017", "1.5", "-2.5e1", "  7", "7  ", "1e3", "12abc",
               "abc", "", ".5", "-.5e-1", "9223372036854775808", "-9223372036854775809", "1E2", "0b1"]) {
  local out = "[" + s + "]:";
  try { out += " i=" + s.tointeger(); } catch (e) { out += " i!" + e; }
  try { out += " f=" + s.tofloat(); } catch (e) { out += " f!" + e; }
  print(out + "\n");
}
foreach (b in [0, 2, 8, 13, 14, 16, 36, 1, 37, -3]) {
  local out = "base " + b + ":";
  foreach (s in ["101", "0x1e", "1e2", "ff", "zz", "017", "7.9"]) {
    try { out += " " + s.tointeger(b); } catch (e) { out += " !"; }
  }
  print(out + "\n");
}

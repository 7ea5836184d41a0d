function kind(x) {
  local r = ""
  switch (x) {
    case 1: r += "one "
    case 2: r += "two "; break
    case "s": r += "str "; break
    case 3.5: r += "float "; break
    default: r += "other "
  }
  return r
}
foreach (x in [1, 2, "s", 3.5, 9, null]) print(kind(x) + "|")
print("\n")

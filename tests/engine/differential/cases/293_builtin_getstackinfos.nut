function inner() {
  local i = getstackinfos(1)
  print(i.func + " " + i.line + " " + i.src + "\n")
  local j = getstackinfos(2)
  print(j.func + " " + j.line + "\n")
  print(getstackinfos(10) + "\n")
}
function outer() { inner() }
outer()

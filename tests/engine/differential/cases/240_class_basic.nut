class Point {
  x = 0; y = 0
  constructor(a, b) { x = a; y = b }
  function len2() { return x * x + y * y }
  function _tostring() { return "(" + x + "," + y + ")" }
}
local p = Point(3, 4)
print(p.len2() + " " + p + " " + p.x + "\n")

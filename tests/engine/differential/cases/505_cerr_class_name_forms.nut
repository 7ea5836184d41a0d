foreach (src in ["class { }", "class 5 {}", "class \"s\" {}", "class (x) {}", "class [1] {}", "class ) {}", "class ; ", "class", "class @() 1 {}", "class function() {} {}", "class x() {}", "class this {}", "class null {}", "class -x {}", "class x.y() {}", "class ::X {}"]) {
  try { compilestring(src, "snippet"); print("ok: " + src + "\n"); } catch (e) { print(src + " -> " + e + "\n"); }
}

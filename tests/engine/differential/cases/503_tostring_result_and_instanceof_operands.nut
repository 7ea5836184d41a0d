// _tostring giving something other than a string, and instanceof with a non-class
class Odd { function _tostring() { return 5 } }
class Good { function _tostring() { return "good" } }
foreach (o in [Odd(), Good(), { x = 1 }.setdelegate({ function _tostring() { return null } })]) {
  local text = "" + o;
  print(text.slice(0, text.len() < 10 ? text.len() : 10) + " " + o.tostring().slice(0, 4) + "\n");
}
foreach (rhs in [5, "s", null, [], Good()]) {
  try { print((Good() instanceof rhs) + "\n") } catch (e) { print("caught " + e + "\n") }
}
try { print((5 instanceof Good) + "\n") } catch (e) { print("caught " + e + "\n") }

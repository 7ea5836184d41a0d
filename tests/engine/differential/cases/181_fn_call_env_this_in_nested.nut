local obj = {
  v = 3,
  outer = function() {
    local inner = function() { return this.v }
    return inner() + " " + inner.call(this)
  }
}
v <- "root"
print(obj.outer() + "\n")

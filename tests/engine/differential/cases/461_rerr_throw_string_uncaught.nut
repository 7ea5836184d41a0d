function f() {
  throw "plain " +
    "message"
}
f()

class A {
  constructor(v) {
    value = v.len()
  }
  value = 0
}
A(5)

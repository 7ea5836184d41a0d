local a = [
  1,
  2,
  [].top()
]

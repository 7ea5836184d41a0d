for (local i = 0; i < 5; i++) {
  switch (i % 3) {
    case 0: print("z"); break
    case 1: print("o"); continue
    default: print("d")
  }
  print(i)
}
print("\n")

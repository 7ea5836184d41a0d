foreach (x in [-5, 0, 5, 50]) {
  if (x < 0) print("neg ")
  else if (x == 0) print("zero ")
  else if (x < 10) print("small ")
  else print("big ")
}
print("\n")
if (1) if (0) print("no") else print("dangling-else\n")

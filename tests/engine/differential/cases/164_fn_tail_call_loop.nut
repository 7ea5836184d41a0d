function loop(n, acc) { if (n == 0) return acc; return loop(n - 1, acc + n) }
print(loop(10000, 0) + "\n")

local a = [1, 2]
a.clear()
print(a.len() + "\n")
print([1, [2, 3]][1][1] + "\n")

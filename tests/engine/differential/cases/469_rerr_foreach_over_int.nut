local count = 3
foreach (x in count) print(x)

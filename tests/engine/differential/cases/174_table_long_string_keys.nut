local t = {}
t["a-very-long-key-that-is-longer-than-thirty-two-characters"] <- 1
t["a-very-long-key-that-is-longer-than-thirty-two-characters!"] <- 2
t["short"] <- 3
t[""] <- 4
foreach (k, v in t) print(v + " ")
print("\n")

local t = {}
for (local i = 0; i < 20; i++) t["key" + i] <- i
foreach (k, v in t) print(k + " ")
print("\n")
delete t.key5
delete t.key11
t.extra <- 1
foreach (k, v in t) print(k + " ")
print("\n")

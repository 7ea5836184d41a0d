local t = {}
t[1] <- "i"; t[2.5] <- "f"; t["s"] <- "str"; t[true] <- "b"; t[-7] <- "n"
foreach (k, v in t) print(typeof k + ":" + v + " ")
print("\n")

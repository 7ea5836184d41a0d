local t = {}
t[1] <- "int"
t[1.0] <- "float"
print(t.len() + " " + t[1] + "\n")

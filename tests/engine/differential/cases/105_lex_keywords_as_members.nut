local t = { }
t["class"] <- 1
t["function"] <- 2
print(t["class"] + t["function"] + "\n")
print(__LINE__ + " " + __FILE__ + "\n")

local a = []
a.x <- 1

local i = 0
do { i++ } while (i < 5)
print(i + "\n")
do i--; while (i > 0)

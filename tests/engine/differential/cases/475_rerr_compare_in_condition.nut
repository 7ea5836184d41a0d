local a = "x"
if (a <
    5) print("no")

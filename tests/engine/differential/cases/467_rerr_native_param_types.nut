local s = "abc"
s.slice("1")

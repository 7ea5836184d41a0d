local s = "héllo"
print(s.len() + "\n")
foreach (c in "AZ") print(c + " ")
print(("a" == "a") + " " + ("a" == "b") + "\n")

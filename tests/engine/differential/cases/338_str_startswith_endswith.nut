local s = "mapper.nut"
print(startswith(s, "map") + " " + startswith(s, "nut") + " " + endswith(s, ".nut") + " " + endswith(s, "mapper") + "\n")
print(startswith(s, "") + " " + endswith(s, "") + " " + startswith("", "a") + " " + endswith("a", "aa") + "\n")

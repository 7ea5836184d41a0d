local s = "Hello, World"
print(s.len() + " " + s.toupper() + " " + s.tolower() + " " + s.slice(7) + " " + s.slice(0, 5) + "\n")
print(s.find("o") + " " + s.find("o", 5) + " " + s.find("zz") + " " + s.slice(-5) + "\n")
print(s[0] + " " + s[1].tochar() + "\n")

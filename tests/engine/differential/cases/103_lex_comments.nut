// line comment
/* block
   comment */ print("after block\n")
# hash comment
local x = 1 /* inline */ + 2
print(x + "\n")

print(escape("plain") + "\n")
print(escape("tab\tnl\ncr\rq\"s'b\\") + "\n")
print(escape("\x01\x7f") + "\n")
print(escape("") + "|\n")
